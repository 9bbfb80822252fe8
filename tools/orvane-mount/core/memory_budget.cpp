/*
 * Pairs a recency list of sizes with a map from id to list position, so moving to the front and
 * removing an item each touch one element. Each list item points back at its map key, which stays
 * put.
 */
#include "memory_budget.h"

namespace orvane::mount {

void MemoryBudget::Put(const std::string& id, std::uint64_t bytes) {
    auto [found, added] = items_.try_emplace(id);
    // Putting an id again replaces its size rather than adding to it.
    if (!added) {
        used_ -= found->second->bytes;
        order_.erase(found->second);
    }
    order_.push_front({&found->first, bytes});
    found->second = order_.begin();
    used_ += bytes;
}

void MemoryBudget::Touch(const std::string& id) {
    auto found = items_.find(id);
    if (found != items_.end()) order_.splice(order_.begin(), order_, found->second);
}

void MemoryBudget::Erase(const std::string& id) {
    auto found = items_.find(id);
    if (found == items_.end()) return;
    used_ -= found->second->bytes;
    order_.erase(found->second);
    items_.erase(found);
}

std::vector<std::string> MemoryBudget::TakeOverflow(
    const std::function<bool(const std::string&)>& keep, std::uint64_t heldElsewhere) {
    std::vector<std::string> taken;
    auto at = order_.end();
    while (used_ + heldElsewhere > limit_ && at != order_.begin()) {
        --at;
        if (keep(*at->id)) continue;
        taken.push_back(*at->id);
        used_ -= at->bytes;
        items_.erase(taken.back());
        // erase returns the older neighbour, so the next --at reaches the item just newer than the
        // one taken.
        at = order_.erase(at);
    }
    return taken;
}

}  // namespace orvane::mount
