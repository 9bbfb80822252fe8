/*
 * Keeps the game tree and serves it to Qt views as a one-column item model. Nodes other than the
 * invisible top come from the pool. Each parent chains its children through next_, with the first
 * child's prev_ naming the last, and keeps a row vector that is rebuilt only after an edit has
 * made it stale. Every node is also in the key index, which Add, Remove and key changes keep in
 * step with the links. Edits are wrapped in Qt's begin/end notifications unless a Batch hides
 * their parent; a batch instead announces its scope's children once when it opens and once when it
 * closes.
 */
#include "gamedata/node_tree.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "base/game_error.h"
#include "base/text_codec.h"

namespace orvane {

namespace {

// Shared by Add and SetKey, the throwing forms of TryAdd and TrySetKey.
GameError DuplicateKeyError() {
    return GameError(kDuplicateKey, "Key is not unique in collection");
}

// True when node is ancestor or lies below it, found by walking parent links upward; only the
// assertion in Remove calls it, so it goes unused when assertions are compiled out.
[[maybe_unused]] bool IsSelfOrBelow(const Node* node, const Node* ancestor) {
    for (; node != nullptr; node = node->parent()) {
        if (node == ancestor) return true;
    }
    return false;
}

}  // namespace

// A tag number wins over the tag bytes; SetTag and SetTagNumber each clear the other.
std::string TagText(const Node& node) {
    if (node.tagNumber()) return std::to_string(*node.tagNumber());
    return node.tag();
}

// top_ is the invisible root: it is in neither the pool nor the index, and IndexOf maps it to the
// invalid index that Qt uses for the root.
NodeTree::NodeTree(QObject* parent) : QAbstractItemModel(parent), top_(new Node) {
    top_->isTop_ = true;
}

// Returns every pooled node to the pool, whose destructor asserts that none is live; top_ goes
// with its own unique_ptr.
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
    // TryAdd answers null only for a taken key, so that is the error thrown.
    if (node == nullptr) throw DuplicateKeyError();
    return node;
}

Node* NodeTree::TryAdd(Node* relative, Relation relation, std::string key, std::string text,
                       std::string image) {
    // With no relative the node becomes the top's last child, whatever relation says.
    Node* parent = top_.get();
    Node* before = nullptr;
    if (relative != nullptr) {
        switch (relation) {
            case Relation::Child:
                parent = relative;
                break;
            // Previous and Last both add to the relative's own parent: Previous just before the
            // relative, Last at the end.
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
    Node* node = pool_.New();
    node->key_ = std::move(key);
    // Insert fails when another node holds the key; the node goes back to the pool before anything
    // else was set on it, so the tree is unchanged.
    if (!index_.Insert(node)) {
        pool_.Delete(node);
        return nullptr;
    }
    node->text_ = std::move(text);
    // Interning lets nodes with equal images share one stored pair.
    node->images_ = Intern({std::move(image), {}});

    // Inside a batch the parent's rows are hidden from views, so the link is not announced;
    // EndBatch announces the whole scope later.
    if (Hidden(parent)) {
        Link(node, parent, before);
    } else {
        // The row is read before Link: the new node takes over before's current row (inserting
        // before the child at row 2 makes the new node row 2), or the row after the last.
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

void NodeTree::Reserve(Node* parent, std::size_t count) {
    index_.Reserve(count);
    // A stale row list is rebuilt at its exact size by RowOf, so only a current one is worth
    // growing.
    if (parent->rowsValid_) {
        RowList(parent).reserve(static_cast<std::size_t>(parent->childCount_) + count);
    }
}

void NodeTree::Remove(Node* node) {
    // The open batch's scope must be neither this node nor below it, since EndBatch still uses the
    // scope.
    assert(!(batchDepth_ > 0 && batchScope_ && IsSelfOrBelow(batchScope_, node)));
    Node* parent = node->parent_;
    if (Hidden(parent)) {
        Unlink(node);
        Unindex(node);
    } else {
        // The row is read while the node is still linked; the node is unindexed inside the
        // bracket, and its subtree is freed only after views have been told it is gone.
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

// Removes all children as one announced range, rows 0 to count-1: their subtrees are unindexed
// first, the list and row vector are reset (an empty list counts as current), and the nodes are
// freed only after endRemoveRows.
void NodeTree::RemoveChildren(Node* node) {
    if (node->childCount_ == 0) return;
    bool announce = !Hidden(node);
    if (announce) beginRemoveRows(IndexOf(node), 0, node->childCount_ - 1);
    Node* first = node->firstChild_;
    for (Node* c = first; c != nullptr; c = c->next_) Unindex(c);
    node->firstChild_ = nullptr;
    node->childCount_ = 0;
    node->rows_.reset();
    node->rowsValid_ = true;
    if (announce) endRemoveRows();
    for (Node* c = first; c != nullptr;) {
        Node* next = c->next_;
        DeleteSubtree(c);
        c = next;
    }
}

void NodeTree::Clear() {
    // Inside a reset batch the views are already between beginResetModel and endResetModel, so
    // Clear must not begin another.
    bool announce = !(batchDepth_ > 0 && batchIsReset_);
    if (announce) beginResetModel();
    for (Node* n = top_->firstChild_; n != nullptr;) {
        Node* next = n->next_;
        DeleteSubtree(n);
        n = next;
    }
    // The index is emptied in one step rather than node by node.
    index_.Clear();
    top_->firstChild_ = nullptr;
    top_->childCount_ = 0;
    top_->rows_.reset();
    top_->rowsValid_ = true;
    if (announce) endResetModel();
}

Node& NodeTree::Item(std::string_view key) const {
    Node* node = Find(key);
    if (node == nullptr) throw GameError(kElementNotFound, "Element not found");
    return *node;
}

Node* NodeTree::Find(std::string_view key) const {
    return index_.Find(key);
}

// Appends node to parent's children, or puts it just before before. An append keeps a current row
// list current by pushing the node with the next row; an insertion shifts later rows, so it marks
// the list stale for RowOf to rebuild.
void NodeTree::Link(Node* node, Node* parent, Node* before) {
    node->parent_ = parent;
    Node* first = parent->firstChild_;
    if (before == nullptr) {
        node->next_ = nullptr;
        if (first == nullptr) {
            parent->firstChild_ = node;
        } else {
            node->prev_ = first->prev_;
            first->prev_->next_ = node;
        }
        // firstChild_->prev_ always names the last child; on an empty list firstChild_ is node
        // itself, so node becomes its own prev_.
        parent->firstChild_->prev_ = node;
        if (parent->rowsValid_) {
            std::vector<Node*>& rows = RowList(parent);
            node->row_ = static_cast<int>(rows.size());
            rows.push_back(node);
        }
    } else {
        node->next_ = before;
        node->prev_ = before->prev_;  // the last child when before is the first
        if (before == first)
            parent->firstChild_ = node;
        else
            before->prev_->next_ = node;
        before->prev_ = node;
        parent->rowsValid_ = false;
    }
    ++parent->childCount_;
}

// Takes node out of its parent's list and leaves its subtree attached. Removing the last child
// keeps a current row list current by popping it; any other removal shifts later rows and marks
// the list stale.
void NodeTree::Unlink(Node* node) {
    Node* parent = node->parent_;
    Node* first = parent->firstChild_;
    Node* last = first->prev_;
    if (parent->rowsValid_ && node == last)
        parent->rows_->pop_back();
    else
        parent->rowsValid_ = false;
    // The follower takes node's prev_; when node was last, the first child's prev_ must name the
    // new last. For an only child neither applies and firstChild_ becomes null below.
    if (node != last)
        node->next_->prev_ = node->prev_;
    else if (node != first)
        first->prev_ = node->prev_;  // the new last child
    if (node != first)
        node->prev_->next_ = node->next_;
    else
        parent->firstChild_ = node->next_;
    node->prev_ = node->next_ = nullptr;
    --parent->childCount_;
}

// Both walk the subtree with a list of their own rather than by recursion: trees can nest as
// deep as their records say, and the stack must not be what limits them.
void NodeTree::Unindex(Node* node) {
    // Erases node and each descendant from the index; the links are left as they are.
    std::vector<Node*> pending{node};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        index_.Erase(n);
        for (Node* c = n->firstChild_; c != nullptr; c = c->next_) pending.push_back(c);
    }
}

// A node's children are pushed before the node is freed, because its links cannot be read after
// Delete.
void NodeTree::DeleteSubtree(Node* node) {
    std::vector<Node*> pending{node};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        for (Node* c = n->firstChild_; c != nullptr; c = c->next_) pending.push_back(c);
        pool_.Delete(n);
    }
}

// ---- properties ------------------------------------------------------------------------------

void NodeTree::SetKey(Node* node, std::string key) {
    if (!TrySetKey(node, std::move(key))) throw DuplicateKeyError();
}

bool NodeTree::TrySetKey(Node* node, std::string key) {
    // A key already held by node itself is allowed, so setting a node's own key again succeeds;
    // the node is erased and reinserted under the new key.
    Node* owner = index_.Find(key);
    if (owner != nullptr && owner != node) return false;
    index_.Erase(node);
    node->key_ = std::move(key);
    index_.Insert(node);  // the key is free: checked above
    Changed(node);
    return true;
}

const NodeImages Node::kNoImages;

// Returns a stored equal pair that nodes can point to, since std::set elements do not move and
// stay for the tree's life. The empty pair is never stored: it is answered with the shared
// Node::kNoImages and leaves the cached last pair as it was.
const NodeImages* NodeTree::Intern(NodeImages images) {
    // Loaders give runs of nodes the same images: the last pair answers most calls.
    if (*lastImages_ == images) return lastImages_;
    if (images == Node::kNoImages) return &Node::kNoImages;
    lastImages_ = &*images_.insert(std::move(images)).first;
    return lastImages_;
}

void NodeTree::SetText(Node* node, std::string text) {
    node->text_ = std::move(text);
    Changed(node);
}

void NodeTree::SetImage(Node* node, std::string image) {
    // Only the collapsed image changes; the expanded one is carried into the new interned pair.
    node->images_ = Intern({std::move(image), node->expandedImage()});
    Changed(node);
}

void NodeTree::SetExpandedImage(Node* node, std::string image) {
    node->images_ = Intern({node->image(), std::move(image)});
    Changed(node);
}

void NodeTree::SetTag(Node* node, std::string tag) {
    // A text tag replaces any tag number, which TagText would otherwise show.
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
    // An unchanged flag sends nothing.
    if (node->expanded_ == expanded) return;
    node->expanded_ = expanded;
    // Besides dataChanged, expandedChanged lets views expand or collapse the row to match.
    if (Hidden(node->parent_)) return;
    QModelIndex index = IndexOf(node);
    emit dataChanged(index, index);
    emit expandedChanged(index, expanded);
}

void NodeTree::Changed(Node* node) {
    // Hidden tests the node's parent, so a batch scope's own row is still announced while its
    // children are not.
    if (Hidden(node->parent_)) return;
    QModelIndex index = IndexOf(node);
    emit dataChanged(index, index);
}

// ---- batches ---------------------------------------------------------------------------------

NodeTree::Batch::Batch(NodeTree& tree, Node* scope) : tree_(tree) {
    // The batch opens on construction and closes on destruction, so the scope's children are
    // announced again even when the work inside throws.
    tree_.BeginBatch(scope);
}
NodeTree::Batch::~Batch() {
    tree_.EndBatch();
}

// During a reset batch everything is hidden; during a scoped batch, the scope and every node below
// it, found by walking parent links upward.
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
    // A null scope hides the whole tree behind a model reset that stays open until EndBatch.
    if (scope == nullptr) {
        beginResetModel();
        batchIsReset_ = true;
        return;
    }
    // The rows are announced as removed while batchScope_ is still null, so views read the real
    // rows in beginRemoveRows; once it is set, rowCount reports the scope empty, matching
    // endRemoveRows. Three children announce rows 0 to 2.
    if (scope->childCount_ > 0) {
        beginRemoveRows(IndexOf(scope), 0, scope->childCount_ - 1);
        batchScope_ = scope;
        endRemoveRows();
    } else {
        batchScope_ = scope;
    }
}

void NodeTree::EndBatch() {
    // Only the outermost EndBatch closes the batch.
    if (batchDepth_ > 1) {
        --batchDepth_;
        return;
    }
    // The views still see the scope empty while the insertion is announced.
    if (batchIsReset_) {
        // The flags are cleared before endResetModel so that views rebuilding from the model see
        // every node.
        batchIsReset_ = false;
        batchDepth_ = 0;
        endResetModel();
        AnnounceExpanded(top_.get());
        return;
    }
    Node* scope = batchScope_;
    if (scope->childCount_ > 0) {
        // batchScope_ is cleared after beginInsertRows and before endInsertRows, so the rows
        // become visible exactly as the insertion completes.
        beginInsertRows(IndexOf(scope), 0, scope->childCount_ - 1);
        batchScope_ = nullptr;
        batchDepth_ = 0;
        endInsertRows();
    } else {
        batchScope_ = nullptr;
        batchDepth_ = 0;
    }
    // Views drop the expanded state of rows that were announced as removed, so each expanded node
    // under the scope is announced again.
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
    // When the parent's list is stale, one walk numbers every child and refills the vector, so a
    // run of insertions before a sibling costs one rebuild at the next query instead of one per
    // insertion.
    Node* parent = node->parent_;
    if (!parent->rowsValid_) {
        std::vector<Node*>& rows = RowList(parent);
        rows.clear();
        rows.reserve(static_cast<std::size_t>(parent->childCount_));
        int row = 0;
        for (Node* c = parent->firstChild_; c != nullptr; c = c->next_) {
            c->row_ = row++;
            rows.push_back(c);
        }
        parent->rowsValid_ = true;
    }
    return node->row_;
}

std::vector<Node*>& NodeTree::RowList(const Node* parent) {
    // Childless nodes carry no vector until one is needed.
    if (!parent->rows_) parent->rows_ = std::make_unique<std::vector<Node*>>();
    return *parent->rows_;
}

Node* NodeTree::NodeOrTop(const QModelIndex& index) const {
    // An invalid index is the root, which here is top_; NodeAt answers null for it instead.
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
    // hasIndex has checked row against rowCount, so this parent has children and its row list
    // exists once it is refreshed.
    if (p->firstChild_ != nullptr) RowOf(p->firstChild_);  // makes rows_ current
    return createIndex(row, column, (*p->rows_)[static_cast<std::size_t>(row)]);
}

QModelIndex NodeTree::parent(const QModelIndex& child) const {
    Node* node = NodeAt(child);
    // Top-level nodes have the invisible root as parent, which Qt spells as the invalid index.
    if (node == nullptr || node->parent_ == nullptr || node->parent_->isTop_) return {};
    return IndexOf(node->parent_);
}

int NodeTree::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children, and a hidden parent reports none, which matches the removal that
    // its batch announced.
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
        // The key is decoded like the text; any other role goes to the decorator, and is empty
        // when there is none.
        case kKeyRole:
            return DecodeText(node->key_);
        default:
            return decorator_ ? decorator_(*node, role) : QVariant();
    }
}

}  // namespace orvane
