#include "gamedata/key_index.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "gamedata/node.h"

namespace orvane {

namespace {

// Eight key bytes at a time, with the ASCII capitals given their lower-case bit. Keys are long
// (folder, archive and member names) and a large folder's load looks up several per node.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

std::uint64_t FoldWord(std::uint64_t w) {
    std::uint64_t low7 = w & (0x7F * kOnes);
    std::uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;   // top bit set from 'A' up
    std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // top bit set above 'Z'
    std::uint64_t capitals = atLeastA & ~pastZ & ~w & (0x80 * kOnes);
    return w | (capitals >> 2);  // 0x80 becomes 0x20 in the same byte
}

// The eight bytes from at (little-endian), the last word padded with zeros.
std::uint64_t WordAt(std::string_view text, std::size_t at) {
    std::uint64_t w = 0;
    if (at + 8 <= text.size()) {
        std::memcpy(&w, text.data() + at, 8);
        return w;
    }
    for (std::size_t i = text.size(); i-- > at;) {
        w = (w << 8) | static_cast<unsigned char>(text[i]);
    }
    return w;
}

constexpr std::size_t kSmallestTable = 16;

// Slots kept free: a table at most three quarters full finds an absent key within a few
// neighbouring slots, and probing reads the bits of sixteen slots per cache line.
bool Crowded(std::size_t keys, std::size_t capacity) {
    return keys * 4 > capacity * 3;
}

}  // namespace

std::size_t KeyHash::operator()(std::string_view key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    for (std::size_t at = 0; at < key.size(); at += 8) {
        h = (h ^ FoldWord(WordAt(key, at))) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    return static_cast<std::size_t>(h);
}

bool KeyEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t at = 0; at < a.size(); at += 8) {
        if (FoldWord(WordAt(a, at)) != FoldWord(WordAt(b, at))) return false;
    }
    return true;
}

std::uint32_t KeyIndex::HashBits(std::string_view key) {
    std::uint64_t h = KeyHash()(key);
    auto bits = static_cast<std::uint32_t>(h ^ (h >> 32));
    return bits == kEmpty ? 1 : bits;
}

// Multiplying spreads keys that differ in a few bits (numbered member names) over the table;
// the slot follows from the stored bits alone, so growing and erasing never hash a key again.
std::size_t KeyIndex::HomeSlot(std::uint32_t bits) const {
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
}

std::size_t KeyIndex::Probe(std::string_view key, std::uint32_t bits) const {
    std::size_t slot = HomeSlot(bits);
    while (bits_[slot] != kEmpty) {
        if (bits_[slot] == bits && KeyEqual()(nodes_[slot]->key(), key)) return slot;
        slot = NextSlot(slot);
    }
    return slot;
}

Node* KeyIndex::Find(std::string_view key) const {
    if (size_ == 0) return nullptr;
    return nodes_[Probe(key, HashBits(key))];
}

bool KeyIndex::Insert(Node* node) {
    if (capacity_ == 0 || Crowded(size_ + 1, capacity_)) {
        Rebuild(capacity_ == 0 ? kSmallestTable : capacity_ * 2);
    }
    std::uint32_t bits = HashBits(node->key());
    std::size_t slot = Probe(node->key(), bits);
    if (bits_[slot] != kEmpty) return false;
    bits_[slot] = bits;
    nodes_[slot] = node;
    ++size_;
    return true;
}

void KeyIndex::Erase(const Node* node) {
    std::size_t hole = HomeSlot(HashBits(node->key()));
    while (nodes_[hole] != node) {
        assert(bits_[hole] != kEmpty);
        hole = NextSlot(hole);
    }
    // Later slots of the run move back into the hole unless that would put them before their
    // home slot, so that every key stays reachable from its home without tombstones.
    for (std::size_t next = NextSlot(hole); bits_[next] != kEmpty; next = NextSlot(next)) {
        std::size_t mask = capacity_ - 1;
        std::size_t fromHome = (next - HomeSlot(bits_[next])) & mask;
        if (fromHome >= ((next - hole) & mask)) {
            bits_[hole] = bits_[next];
            nodes_[hole] = nodes_[next];
            hole = next;
        }
    }
    bits_[hole] = kEmpty;
    nodes_[hole] = nullptr;
    --size_;
}

void KeyIndex::Reserve(std::size_t count) {
    std::size_t capacity = capacity_ == 0 ? kSmallestTable : capacity_;
    while (Crowded(size_ + count, capacity)) capacity *= 2;
    if (capacity != capacity_) Rebuild(capacity);
}

void KeyIndex::Clear() {
    bits_.reset();
    nodes_.reset();
    capacity_ = 0;
    shift_ = 64;
    size_ = 0;
}

void KeyIndex::Rebuild(std::size_t capacity) {
    // Both arrays exist before anything changes, so that a failed allocation leaves the table
    // as it was.
    auto bits = std::make_unique<std::uint32_t[]>(capacity);  // all kEmpty
    auto nodes = std::make_unique<Node*[]>(capacity);
    std::swap(bits, bits_);
    std::swap(nodes, nodes_);
    std::size_t oldCapacity = std::exchange(capacity_, capacity);
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c /= 2) --shift_;
    // The keys are distinct already: each goes to the first free slot from its home.
    for (std::size_t old = 0; old < oldCapacity; ++old) {
        if (bits[old] == kEmpty) continue;
        std::size_t slot = HomeSlot(bits[old]);
        while (bits_[slot] != kEmpty) slot = NextSlot(slot);
        bits_[slot] = bits[old];
        nodes_[slot] = nodes[old];
    }
}

}  // namespace orvane
