#pragma once

#include <cstddef>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "gamedata/key_index.h"  // KeyHash, KeyEqual

namespace orvane::xrc_common {

// The next name to try when a text key is taken: a last digit 2 to 8 steps up, anything else
// gets "2" appended.
std::string NextTextName(const std::string& name);

// Names for text keys, which step (NextTextName) while their key is taken. Each name's
// candidates are remembered for the rest of a load, so that thousands of records of one name do
// not each try every taken candidate again; candidates whose keys become free again are offered
// first, so a record still gets the first free one.
//
// A name grows by a character with every eight candidates, so the keys of many records of one
// name cost the square of their number in bytes: a load tries at most kMostCandidates of each
// name, however long the name is, and gives up on the records after that.
class TextNames {
public:
    static constexpr std::size_t kMostCandidates = 10000;

    // keyOf gives a candidate name's key.
    explicit TextNames(std::function<std::string(const std::string&)> keyOf);

    // Runs place(candidate) on the name's candidates in order until it answers true; place
    // answers false when the candidate's key is taken. false when the name's candidates are
    // spent: the record then gets no text key.
    bool Place(const std::string& name, const std::function<bool(const std::string&)>& place);
    // A key that is free again.
    void Freed(const std::string& key);

private:
    struct Candidate {
        std::size_t index;
        std::string name;
        bool operator>(const Candidate& other) const { return index > other.index; }
    };
    struct Sequence {
        std::size_t next = 0;  // the candidates before it were taken when tried
        std::string nextName;
        std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> freed;
    };
    struct Tried {
        Sequence* sequence;  // nodes of an unordered_map stay where they are
        Candidate candidate;
    };

    std::function<std::string(const std::string&)> keyOf_;
    std::unordered_map<std::string, Sequence> sequences_;  // by the record's own name
    std::unordered_multimap<std::string, Tried, KeyHash, KeyEqual> tried_;  // by candidate key
};

}  // namespace orvane::xrc_common
