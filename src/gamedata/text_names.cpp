/*
 * Hands out text-key names for records: each base name keeps a sequence of candidates made by
 * NextTextName across calls, and candidates whose keys are freed later are offered again, lowest
 * index first.
 */
#include "gamedata/text_names.h"

namespace orvane::xrc_common {

std::string NextTextName(const std::string& name) {
    // "Foo" gives "Foo2", "Foo8" gives "Foo9", and "Foo9" or "Item1" gets "2" appended, as in
    // "Foo92".
    if (!name.empty() && name.back() >= '2' && name.back() <= '8') {
        std::string next = name;
        ++next.back();
        return next;
    }
    return name + "2";
}

TextNames::TextNames(std::function<std::string(const std::string&)> keyOf)
    : keyOf_(std::move(keyOf)) {}

bool TextNames::Place(const std::string& name,
                      const std::function<bool(const std::string&)>& place) {
    auto [entry, isNew] = sequences_.try_emplace(name);
    Sequence& sequence = entry->second;
    if (isNew) sequence.nextName = name;
    while (true) {
        Candidate candidate;
        // A candidate offered again that fails is not pushed back; it returns only after a later
        // Freed of its key.
        if (!sequence.freed.empty()) {
            candidate = sequence.freed.top();
            sequence.freed.pop();
        } else {
            if (sequence.next >= kMostCandidates) return false;
            candidate = {sequence.next, sequence.nextName};
            // Each new candidate is recorded under its key so that Freed can find its sequence;
            // one key may be recorded under several names.
            tried_.emplace(keyOf_(candidate.name), Tried{&sequence, candidate});
            ++sequence.next;
            sequence.nextName = NextTextName(sequence.nextName);
        }
        if (place(candidate.name)) return true;
    }
}

void TextNames::Freed(const std::string& key) {
    auto [first, last] = tried_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        Sequence& sequence = *it->second.sequence;
        if (it->second.candidate.index < sequence.next) sequence.freed.push(it->second.candidate);
    }
}

}  // namespace orvane::xrc_common
