#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace orvane {

class Node;

// ASCII case-insensitive hashing and comparison of node keys.
struct KeyHash {
    // Not noexcept on purpose: the standard library's tables then keep each key's hash rather
    // than hashing keys again as they walk buckets, erase and grow.
    std::size_t operator()(std::string_view key) const;
};
struct KeyEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// The tree's nodes by key, keys equal ignoring ASCII letter case. An open-addressing table
// (linear probing) of two flat arrays: 32 hash bits per slot, which probing reads, and the
// node, which is only read when the bits match. Adding a key to a large folder's load then
// costs about one cache miss rather than a chain of them, and no allocation.
class KeyIndex {
public:
    KeyIndex() = default;
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    Node* Find(std::string_view key) const;  // nullptr when absent
    // Indexes the node under its key; false, changing nothing, when another node has the key.
    bool Insert(Node* node);
    // Takes the node out; it must be indexed under its current key.
    void Erase(const Node* node);
    // Room for count more keys without the table growing on the way.
    void Reserve(std::size_t count);
    void Clear();
    std::size_t size() const { return size_; }

private:
    static std::uint32_t HashBits(std::string_view key);
    std::size_t HomeSlot(std::uint32_t bits) const;
    std::size_t NextSlot(std::size_t slot) const { return (slot + 1) & (capacity_ - 1); }
    // The slot holding the key, or the empty slot where it would go.
    std::size_t Probe(std::string_view key, std::uint32_t bits) const;
    void Rebuild(std::size_t capacity);

    static constexpr std::uint32_t kEmpty = 0;  // the bits of an empty slot, which no key has

    std::unique_ptr<std::uint32_t[]> bits_;
    std::unique_ptr<Node*[]> nodes_;  // nullptr in an empty slot
    std::size_t capacity_ = 0;        // a power of two, or 0
    int shift_ = 64;                  // 64 - log2(capacity_): a slot is the top bits of a product
    std::size_t size_ = 0;
};

}  // namespace orvane
