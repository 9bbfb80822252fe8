#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

class NodeTree;

// A node's icon names: closed, and open while expanded ("" for none).
struct NodeImages {
    std::string image, expandedImage;
    auto operator<=>(const NodeImages&) const = default;
};

// One node of the game tree. Texts, keys and tags are byte strings in the game's 8-bit code
// page. Read it through the getters; every change goes through NodeTree, which keeps the key
// index and the views in step.
class Node {
public:
    const std::string& key() const { return key_; }
    const std::string& text() const { return text_; }
    const std::string& image() const { return images_->image; }
    const std::string& expandedImage() const { return images_->expandedImage; }
    const std::string& tag() const { return tag_; }
    // The root's tag is a number, not text.
    const std::optional<std::int16_t>& tagNumber() const { return tagNumber_; }
    bool grey() const { return grey_; }
    bool expanded() const { return expanded_; }

    Node* parent() const { return parent_ && !parent_->isTop_ ? parent_ : nullptr; }
    Node* child() const { return firstChild_; }
    Node* next() const { return next_; }
    Node* previous() const { return parent_ && parent_->firstChild_ != this ? prev_ : nullptr; }
    Node* lastSibling() const { return parent_ ? parent_->lastChild() : nullptr; }
    int children() const { return childCount_; }

    bool tagHasNul() const { return tag_.find('\0') != std::string::npos; }

private:
    friend class NodeTree;
    friend class NodePool;
    Node() = default;
    Node* lastChild() const { return firstChild_ ? firstChild_->prev_ : nullptr; }

    std::string key_, text_, tag_;
    // Pairs of image names are few and shared by many nodes: the tree keeps one copy of each.
    const NodeImages* images_ = &kNoImages;
    static const NodeImages kNoImages;
    Node* parent_ = nullptr;
    Node* firstChild_ = nullptr;
    Node* next_ = nullptr;
    // The first child's prev_ is the last child: a node need not hold its last child.
    Node* prev_ = nullptr;
    // The children by row for the model, rebuilt lazily after inserts or removals in the
    // middle. Most nodes have no children, so the list is allocated with the first.
    mutable std::unique_ptr<std::vector<Node*>> rows_;

    // The small fields together, so that a million nodes do not pay for padding.
    int childCount_ = 0;
    mutable int row_ = 0;
    std::optional<std::int16_t> tagNumber_;
    bool grey_ = false;
    bool expanded_ = false;
    bool isTop_ = false;
    mutable bool rowsValid_ = true;
};

}  // namespace orvane
