/*
 * Numbers paths with two maps kept in step under one mutex: number to held path and look-up count,
 * and path to number, whose keys are views into the paths that byNumber_ holds.
 */
#include "inode_table.h"

namespace orvane::mount {

InodeTable::InodeTable() {
    // Node-based maps keep an element in place, so the view made from the stored path stays valid
    // until its entry is erased.
    auto root = byNumber_.emplace(kRoot, Held{"", 1}).first;
    byPath_.emplace(root->second.path, kRoot);
}

std::uint64_t InodeTable::LookUp(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto found = byPath_.find(path); found != byPath_.end()) {
        ++byNumber_.at(found->second).lookUps;
        return found->second;
    }
    const std::uint64_t number = next_++;
    const Held& held = byNumber_.emplace(number, Held{path, 1}).first->second;
    byPath_.emplace(held.path, number);
    return number;
}

std::optional<std::string> InodeTable::PathOf(std::uint64_t number) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = byNumber_.find(number);
    if (found == byNumber_.end()) return std::nullopt;
    return found->second.path;
}

void InodeTable::Forget(std::uint64_t number, std::uint64_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = byNumber_.find(number);
    if (found == byNumber_.end() || number == kRoot) return;
    Held& held = found->second;
    // Forgetting more look-ups than were made clears the count instead of wrapping: 3 held and 5
    // forgotten gives 0.
    held.lookUps = count >= held.lookUps ? 0 : held.lookUps - count;
    if (held.lookUps != 0) return;
    // The view goes before the string it points into.
    byPath_.erase(held.path);
    byNumber_.erase(found);
}

std::size_t InodeTable::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return byNumber_.size();
}

std::string ChildPath(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace orvane::mount
