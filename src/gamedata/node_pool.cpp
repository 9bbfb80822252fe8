#include "gamedata/node_pool.h"

#include <sanitizer/asan_interface.h>

#include <cassert>
#include <new>

namespace orvane {

// Under AddressSanitizer every place that holds no node is poisoned, so that a node used after
// its deletion is reported as it would be had it been allocated alone. Elsewhere these do
// nothing.
namespace {

template <typename T>
void Poison(T* at, std::size_t count = 1) {
    ASAN_POISON_MEMORY_REGION(at, count * sizeof(T));
}

template <typename T>
void Unpoison(T* at, std::size_t count = 1) {
    ASAN_UNPOISON_MEMORY_REGION(at, count * sizeof(T));
}

}  // namespace

NodePool::~NodePool() {
    assert(live_ == 0);
    for (auto& block : blocks_) Unpoison(block.get(), kBlockSize);
}

Node* NodePool::New() {
    Place* place = free_;
    if (place != nullptr) {
        Unpoison(place);
        free_ = place->nextFree;
    } else {
        if (usedInLastBlock_ == kBlockSize) {
            blocks_.push_back(std::make_unique<Place[]>(kBlockSize));
            Poison(blocks_.back().get(), kBlockSize);
            usedInLastBlock_ = 0;
        }
        place = &blocks_.back()[usedInLastBlock_++];
        Unpoison(place);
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
    Poison(place);
    --live_;
}

}  // namespace orvane
