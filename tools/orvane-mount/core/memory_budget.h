#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvane::mount {

// Items that hold memory (converted files, read archive trees, what a conversion in progress
// needs), each by an id and its size in bytes, kept in the order of their last use. When they pass
// the limit, the least recently used go first.
class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t limit) : limit_(limit) {}

    // Adds the item, or changes its size, as the most recently used.
    void Put(const std::string& id, std::uint64_t bytes);
    // Makes the item the most recently used; nothing when it is not held.
    void Touch(const std::string& id);
    void Erase(const std::string& id);
    bool Holds(const std::string& id) const { return items_.count(id) != 0; }

    // Takes the least recently used items out, oldest first, until the rest and heldElsewhere
    // bytes (held outside the items) fit the limit or only kept ones are left; the caller frees
    // what they held.
    std::vector<std::string> TakeOverflow(const std::function<bool(const std::string&)>& keep,
                                          std::uint64_t heldElsewhere = 0);

    std::uint64_t used() const { return used_; }
    std::uint64_t limit() const { return limit_; }

private:
    struct Item {
        const std::string* id;  // the key of its entry in items_
        std::uint64_t bytes;
    };
    using Order = std::list<Item>;  // most recent first

    std::uint64_t limit_;
    std::uint64_t used_ = 0;
    Order order_;
    std::unordered_map<std::string, Order::iterator> items_;
};

}  // namespace orvane::mount
