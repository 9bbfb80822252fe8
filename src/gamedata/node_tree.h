#pragma once

#include <QAbstractItemModel>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "gamedata/key_index.h"
#include "gamedata/node.h"
#include "gamedata/node_pool.h"

namespace orvane {

// Where Add puts a new node relative to an existing one.
enum class Relation {
    Child,     // the relative's last child
    Previous,  // the sibling just before the relative
    Last,      // the relative's last sibling
};

// All nodes of the game tree, their key index, and the model that the tree view shows. Keys are
// unique ignoring ASCII letter case. A taken key is an expected outcome for the loaders, which
// ask TryAdd and TrySetKey; Add and SetKey treat it as a fault and throw the duplicate-key error.
// Either way a taken key changes nothing.
class NodeTree : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit NodeTree(QObject* parent = nullptr);
    ~NodeTree() override;

    // relative == nullptr appends a top-level node. nullptr when the key is taken.
    Node* TryAdd(Node* relative, Relation relation, std::string key, std::string text,
                 std::string image = {});
    // relative == nullptr appends a top-level node.
    Node* Add(Node* relative, Relation relation, std::string key, std::string text,
              std::string image = {});
    Node* Add(const std::string& relativeKey, Relation relation, std::string key, std::string text,
              std::string image = {});
    // Room for count more children of parent and their keys, for a loader that knows how many
    // are coming: a large folder then loads without the index or the rows growing on the way.
    void Reserve(Node* parent, std::size_t count);
    void Remove(Node* node);  // with its subtree
    void Remove(const std::string& key);
    void RemoveChildren(Node* node);
    void Clear();

    Node& Item(std::string_view key) const;  // throws the element-not-found error
    Node* Find(std::string_view key) const;  // nullptr when absent
    Node* firstTopLevel() const { return top_->firstChild_; }
    std::size_t size() const { return index_.size(); }

    // false when another node has the key.
    bool TrySetKey(Node* node, std::string key);
    void SetKey(Node* node, std::string key);
    void SetText(Node* node, std::string text);
    void SetImage(Node* node, std::string image);
    void SetExpandedImage(Node* node, std::string image);
    void SetTag(Node* node, std::string tag);
    void SetTagNumber(Node* node, std::int16_t number);
    void SetGrey(Node* node, bool grey);
    void SetExpanded(Node* node, bool expanded);

    // Collects the view notifications of many changes below one node into one. While a batch
    // is open the scope's children are hidden from views; changes outside the scope are
    // announced as usual. A null scope stands for the whole tree (a model reset).
    class Batch {
    public:
        Batch(NodeTree& tree, Node* scope);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        NodeTree& tree_;
    };

    // Model.
    QModelIndex IndexOf(const Node* node) const;
    Node* NodeAt(const QModelIndex& index) const;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

    // The window supplies icons and colours (QtGui types) through this hook, so that the tree
    // itself needs QtCore only.
    using Decorator = std::function<QVariant(const Node&, int role)>;
    void SetDecorator(Decorator decorator) { decorator_ = std::move(decorator); }

    static constexpr int kKeyRole = Qt::UserRole + 1;

signals:
    // The node's expanded flag changed in the model; views follow it.
    void expandedChanged(const QModelIndex& index, bool expanded);

private:
    Node* NodeOrTop(const QModelIndex& index) const;
    int RowOf(const Node* node) const;
    static std::vector<Node*>& RowList(const Node* parent);  // allocated on first use
    void Link(Node* node, Node* parent, Node* before);
    void Unlink(Node* node);
    void Unindex(Node* node);
    void DeleteSubtree(Node* node);
    bool Hidden(const Node* node) const;  // inside an open batch
    void Changed(Node* node);
    void BeginBatch(Node* scope);
    void EndBatch();
    void AnnounceExpanded(Node* node);
    const NodeImages* Intern(NodeImages images);

    NodePool pool_;  // every node but top_
    std::unique_ptr<Node> top_;
    KeyIndex index_;
    Decorator decorator_;
    std::set<NodeImages> images_;  // every pair in use, kept for the tree's life
    const NodeImages* lastImages_ = &Node::kNoImages;
    Node* batchScope_ = nullptr;
    int batchDepth_ = 0;
    bool batchIsReset_ = false;
};

// The tag as text: the root's number in decimal, otherwise the tag's bytes.
std::string TagText(const Node& node);

}  // namespace orvane
