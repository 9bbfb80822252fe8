#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "gamedata/node.h"

namespace orvane {

// Storage for the tree's nodes, a block of many at a time: a folder of a million members
// then costs no allocation per node, no allocator overhead beside each, and its nodes lie
// side by side. Freed places are reused first; the blocks stay until the pool goes.
class NodePool {
public:
    NodePool() = default;
    ~NodePool();  // every node must have been deleted
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    Node* New();
    void Delete(Node* node);

private:
    // A place for one node; a free place holds the next free one.
    union Place {
        Place() {}
        ~Place() {}
        Node node;
        Place* nextFree;
    };
    static constexpr std::size_t kBlockSize = 4096;

    std::vector<std::unique_ptr<Place[]>> blocks_;
    std::size_t usedInLastBlock_ = kBlockSize;
    Place* free_ = nullptr;
    std::size_t live_ = 0;
};

}  // namespace orvane
