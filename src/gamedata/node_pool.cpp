#include "gamedata/node_pool.h"

#include <cassert>
#include <new>

namespace orvane {

NodePool::~NodePool() {
    assert(live_ == 0);
}

Node* NodePool::New() {
    Place* place = free_;
    if (place != nullptr) {
        free_ = place->nextFree;
    } else {
        if (usedInLastBlock_ == kBlockSize) {
            blocks_.push_back(std::make_unique<Place[]>(kBlockSize));
            usedInLastBlock_ = 0;
        }
        place = &blocks_.back()[usedInLastBlock_++];
    }
    Node* node = ::new (&place->node) Node();
    ++live_;
    return node;
}

void NodePool::Delete(Node* node) {
    node->~Node();
    // The node was the union's member, so its address is the place's.
    auto* place = reinterpret_cast<Place*>(node);
    place->nextFree = free_;
    free_ = place;
    --live_;
}

void NodePool::Release() {
    assert(live_ == 0);
    blocks_.clear();
    usedInLastBlock_ = kBlockSize;
    free_ = nullptr;
}

}  // namespace orvane
