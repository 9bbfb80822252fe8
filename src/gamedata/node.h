#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

class NodeTree;

// One node of the game tree. Texts, keys and tags are byte strings in the game's 8-bit code
// page. Read it through the getters; every change goes through NodeTree, which keeps the key
// index and the views in step.
class Node {
public:
    const std::string& key() const { return key_; }
    const std::string& text() const { return text_; }
    const std::string& image() const { return image_; }
    const std::string& expandedImage() const { return expandedImage_; }
    const std::string& tag() const { return tag_; }
    // The root's tag is a number, not text.
    const std::optional<std::int16_t>& tagNumber() const { return tagNumber_; }
    bool grey() const { return grey_; }
    bool expanded() const { return expanded_; }

    Node* parent() const { return parent_ && !parent_->isTop_ ? parent_ : nullptr; }
    Node* child() const { return firstChild_; }
    Node* next() const { return next_; }
    Node* previous() const { return prev_; }
    Node* lastSibling() const { return parent_ ? parent_->lastChild_ : nullptr; }
    int children() const { return childCount_; }

    bool tagHasNul() const { return tag_.find('\0') != std::string::npos; }

private:
    friend class NodeTree;
    Node() = default;

    std::string key_, text_, image_, expandedImage_, tag_;
    std::optional<std::int16_t> tagNumber_;
    bool grey_ = false;
    bool expanded_ = false;
    bool isTop_ = false;

    Node* parent_ = nullptr;
    Node* firstChild_ = nullptr;
    Node* lastChild_ = nullptr;
    Node* next_ = nullptr;
    Node* prev_ = nullptr;
    int childCount_ = 0;

    // Row numbers for the model, rebuilt lazily after inserts or removals in the middle.
    mutable std::vector<Node*> rows_;
    mutable bool rowsValid_ = true;
    mutable int row_ = 0;
};

}  // namespace orvane
