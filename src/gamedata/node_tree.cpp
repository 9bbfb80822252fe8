#include "gamedata/node_tree.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/game_error.h"
#include "base/text_codec.h"

namespace orvane {

namespace {

GameError DuplicateKeyError() {
    return GameError(kDuplicateKey, "Key is not unique in collection");
}

[[maybe_unused]] bool IsSelfOrBelow(const Node* node, const Node* ancestor) {
    for (; node != nullptr; node = node->parent()) {
        if (node == ancestor) return true;
    }
    return false;
}

}  // namespace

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

std::string TagText(const Node& node) {
    if (node.tagNumber()) return std::to_string(*node.tagNumber());
    return node.tag();
}

NodeTree::NodeTree(QObject* parent) : QAbstractItemModel(parent), top_(new Node) {
    top_->isTop_ = true;
}

NodeTree::~NodeTree() {
    for (Node* n = top_->firstChild_; n != nullptr;) {
        Node* next = n->next_;
        DeleteSubtree(n);
        n = next;
    }
}

// ---- structure -------------------------------------------------------------------------------

Node* NodeTree::Add(Node* relative, Relation relation, std::string key, std::string text,
                    std::string image) {
    Node* node = TryAdd(relative, relation, std::move(key), std::move(text), std::move(image));
    if (node == nullptr) throw DuplicateKeyError();
    return node;
}

Node* NodeTree::TryAdd(Node* relative, Relation relation, std::string key, std::string text,
                       std::string image) {
    Node* parent = top_.get();
    Node* before = nullptr;
    if (relative != nullptr) {
        switch (relation) {
            case Relation::Child:
                parent = relative;
                break;
            case Relation::Previous:
                parent = relative->parent_;
                before = relative;
                break;
            case Relation::Last:
                parent = relative->parent_;
                break;
        }
    }

    // One look-up both checks the key and indexes the node.
    auto owner = std::unique_ptr<Node>(new Node);
    owner->key_ = std::move(key);
    if (!index_.emplace(owner->key_, owner.get()).second) return nullptr;
    Node* node = owner.release();
    node->text_ = std::move(text);
    node->image_ = Intern(std::move(image));

    if (Hidden(parent)) {
        Link(node, parent, before);
    } else {
        int row = before ? RowOf(before) : parent->childCount_;
        beginInsertRows(IndexOf(parent), row, row);
        Link(node, parent, before);
        endInsertRows();
    }
    return node;
}

Node* NodeTree::Add(const std::string& relativeKey, Relation relation, std::string key,
                    std::string text, std::string image) {
    return Add(&Item(relativeKey), relation, std::move(key), std::move(text), std::move(image));
}

void NodeTree::Remove(Node* node) {
    assert(!(batchDepth_ > 0 && batchScope_ && IsSelfOrBelow(batchScope_, node)));
    Node* parent = node->parent_;
    if (Hidden(parent)) {
        Unlink(node);
        Unindex(node);
    } else {
        int row = RowOf(node);
        beginRemoveRows(IndexOf(parent), row, row);
        Unlink(node);
        Unindex(node);
        endRemoveRows();
    }
    DeleteSubtree(node);
}

void NodeTree::Remove(const std::string& key) {
    Remove(&Item(key));
}

void NodeTree::RemoveChildren(Node* node) {
    if (node->childCount_ == 0) return;
    bool announce = !Hidden(node);
    if (announce) beginRemoveRows(IndexOf(node), 0, node->childCount_ - 1);
    Node* first = node->firstChild_;
    for (Node* c = first; c != nullptr; c = c->next_) Unindex(c);
    node->firstChild_ = node->lastChild_ = nullptr;
    node->childCount_ = 0;
    node->rows_.clear();
    node->rowsValid_ = true;
    if (announce) endRemoveRows();
    for (Node* c = first; c != nullptr;) {
        Node* next = c->next_;
        DeleteSubtree(c);
        c = next;
    }
}

void NodeTree::Clear() {
    bool announce = !(batchDepth_ > 0 && batchIsReset_);
    if (announce) beginResetModel();
    for (Node* n = top_->firstChild_; n != nullptr;) {
        Node* next = n->next_;
        DeleteSubtree(n);
        n = next;
    }
    index_.clear();
    top_->firstChild_ = top_->lastChild_ = nullptr;
    top_->childCount_ = 0;
    top_->rows_.clear();
    top_->rowsValid_ = true;
    if (announce) endResetModel();
}

Node& NodeTree::Item(std::string_view key) const {
    Node* node = Find(key);
    if (node == nullptr) throw GameError(kElementNotFound, "Element not found");
    return *node;
}

Node* NodeTree::Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : it->second;
}

void NodeTree::Link(Node* node, Node* parent, Node* before) {
    node->parent_ = parent;
    if (before == nullptr) {
        node->prev_ = parent->lastChild_;
        node->next_ = nullptr;
        if (parent->lastChild_)
            parent->lastChild_->next_ = node;
        else
            parent->firstChild_ = node;
        parent->lastChild_ = node;
        if (parent->rowsValid_) {
            node->row_ = static_cast<int>(parent->rows_.size());
            parent->rows_.push_back(node);
        }
    } else {
        node->next_ = before;
        node->prev_ = before->prev_;
        if (before->prev_)
            before->prev_->next_ = node;
        else
            parent->firstChild_ = node;
        before->prev_ = node;
        parent->rowsValid_ = false;
    }
    ++parent->childCount_;
}

void NodeTree::Unlink(Node* node) {
    Node* parent = node->parent_;
    if (parent->rowsValid_ && node == parent->lastChild_)
        parent->rows_.pop_back();
    else
        parent->rowsValid_ = false;
    if (node->prev_)
        node->prev_->next_ = node->next_;
    else
        parent->firstChild_ = node->next_;
    if (node->next_)
        node->next_->prev_ = node->prev_;
    else
        parent->lastChild_ = node->prev_;
    node->prev_ = node->next_ = nullptr;
    --parent->childCount_;
}

// Both walk the subtree with a list of their own rather than by recursion: trees can nest as
// deep as their records say, and the stack must not be what limits them.
void NodeTree::Unindex(Node* node) {
    std::vector<Node*> pending{node};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        index_.erase(n->key_);
        for (Node* c = n->firstChild_; c != nullptr; c = c->next_) pending.push_back(c);
    }
}

void NodeTree::DeleteSubtree(Node* node) {
    std::vector<Node*> pending{node};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        for (Node* c = n->firstChild_; c != nullptr; c = c->next_) pending.push_back(c);
        delete n;
    }
}

// ---- properties ------------------------------------------------------------------------------

void NodeTree::SetKey(Node* node, std::string key) {
    if (!TrySetKey(node, std::move(key))) throw DuplicateKeyError();
}

bool NodeTree::TrySetKey(Node* node, std::string key) {
    auto it = index_.find(key);
    if (it != index_.end() && it->second != node) return false;
    index_.erase(node->key_);
    node->key_ = std::move(key);
    index_.emplace(node->key_, node);
    Changed(node);
    return true;
}

const std::string Node::kNoImage;

const std::string* NodeTree::Intern(std::string image) {
    if (image.empty()) return &Node::kNoImage;
    return &*images_.insert(std::move(image)).first;
}

void NodeTree::SetText(Node* node, std::string text) {
    node->text_ = std::move(text);
    Changed(node);
}

void NodeTree::SetImage(Node* node, std::string image) {
    node->image_ = Intern(std::move(image));
    Changed(node);
}

void NodeTree::SetExpandedImage(Node* node, std::string image) {
    node->expandedImage_ = Intern(std::move(image));
    Changed(node);
}

void NodeTree::SetTag(Node* node, std::string tag) {
    node->tag_ = std::move(tag);
    node->tagNumber_.reset();
}

void NodeTree::SetTagNumber(Node* node, std::int16_t number) {
    node->tag_.clear();
    node->tagNumber_ = number;
}

void NodeTree::SetGrey(Node* node, bool grey) {
    node->grey_ = grey;
    Changed(node);
}

void NodeTree::SetExpanded(Node* node, bool expanded) {
    if (node->expanded_ == expanded) return;
    node->expanded_ = expanded;
    if (Hidden(node->parent_)) return;
    QModelIndex index = IndexOf(node);
    emit dataChanged(index, index);
    emit expandedChanged(index, expanded);
}

void NodeTree::Changed(Node* node) {
    if (Hidden(node->parent_)) return;
    QModelIndex index = IndexOf(node);
    emit dataChanged(index, index);
}

// ---- batches ---------------------------------------------------------------------------------

NodeTree::Batch::Batch(NodeTree& tree, Node* scope) : tree_(tree) {
    tree_.BeginBatch(scope);
}
NodeTree::Batch::~Batch() {
    tree_.EndBatch();
}

bool NodeTree::Hidden(const Node* container) const {
    if (batchDepth_ == 0) return false;
    if (batchIsReset_) return true;
    for (const Node* n = container; n != nullptr; n = n->parent_) {
        if (n == batchScope_) return true;
    }
    return false;
}

void NodeTree::BeginBatch(Node* scope) {
    if (batchDepth_++ > 0) return;  // an open batch already covers nested ones
    if (scope == nullptr) {
        beginResetModel();
        batchIsReset_ = true;
        return;
    }
    if (scope->childCount_ > 0) {
        beginRemoveRows(IndexOf(scope), 0, scope->childCount_ - 1);
        batchScope_ = scope;
        endRemoveRows();
    } else {
        batchScope_ = scope;
    }
}

void NodeTree::EndBatch() {
    if (batchDepth_ > 1) {
        --batchDepth_;
        return;
    }
    // The views still see the scope empty while the insertion is announced.
    if (batchIsReset_) {
        batchIsReset_ = false;
        batchDepth_ = 0;
        endResetModel();
        AnnounceExpanded(top_.get());
        return;
    }
    Node* scope = batchScope_;
    if (scope->childCount_ > 0) {
        beginInsertRows(IndexOf(scope), 0, scope->childCount_ - 1);
        batchScope_ = nullptr;
        batchDepth_ = 0;
        endInsertRows();
    } else {
        batchScope_ = nullptr;
        batchDepth_ = 0;
    }
    AnnounceExpanded(scope);
}

void NodeTree::AnnounceExpanded(Node* node) {
    for (Node* c = node->firstChild_; c != nullptr; c = c->next_) {
        if (c->expanded_) emit expandedChanged(IndexOf(c), true);
        if (c->firstChild_) AnnounceExpanded(c);
    }
}

// ---- model -----------------------------------------------------------------------------------

int NodeTree::RowOf(const Node* node) const {
    Node* parent = node->parent_;
    if (!parent->rowsValid_) {
        parent->rows_.clear();
        parent->rows_.reserve(static_cast<std::size_t>(parent->childCount_));
        int row = 0;
        for (Node* c = parent->firstChild_; c != nullptr; c = c->next_) {
            c->row_ = row++;
            parent->rows_.push_back(c);
        }
        parent->rowsValid_ = true;
    }
    return node->row_;
}

Node* NodeTree::NodeOrTop(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : top_.get();
}

Node* NodeTree::NodeAt(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex NodeTree::IndexOf(const Node* node) const {
    if (node == nullptr || node->isTop_) return {};
    return createIndex(RowOf(node), 0, const_cast<Node*>(node));
}

QModelIndex NodeTree::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) return {};
    Node* p = NodeOrTop(parent);
    if (p->firstChild_ != nullptr) RowOf(p->firstChild_);  // makes rows_ current
    return createIndex(row, column, p->rows_[static_cast<std::size_t>(row)]);
}

QModelIndex NodeTree::parent(const QModelIndex& child) const {
    Node* node = NodeAt(child);
    if (node == nullptr || node->parent_ == nullptr || node->parent_->isTop_) return {};
    return IndexOf(node->parent_);
}

int NodeTree::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    Node* p = NodeOrTop(parent);
    if (Hidden(p)) return 0;
    return p->childCount_;
}

int NodeTree::columnCount(const QModelIndex&) const {
    return 1;
}

bool NodeTree::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant NodeTree::data(const QModelIndex& index, int role) const {
    Node* node = NodeAt(index);
    if (node == nullptr) return {};
    switch (role) {
        case Qt::DisplayRole:
            return DecodeText(node->text_);
        case kKeyRole:
            return DecodeText(node->key_);
        default:
            return decorator_ ? decorator_(*node, role) : QVariant();
    }
}

}  // namespace orvane
