// The node tree: collection operations, key rules, navigation, and the model that views show.
#include "gamedata/node_tree.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QThread>
#include <QTreeView>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/game_error.h"

namespace orvane {
namespace {

// Keys of the children of a node (of the top level for nullptr), in order.
std::vector<std::string> ChildKeys(const NodeTree& tree, const Node* parent) {
    std::vector<std::string> keys;
    for (const Node* n = parent ? parent->child() : tree.firstTopLevel(); n; n = n->next()) {
        keys.push_back(n->key());
    }
    return keys;
}

int ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const GameError& e) {
        return e.number();
    }
    return 0;
}

using Keys = std::vector<std::string>;

TEST(NodeTree, RelationshipsPlaceNodesAndNavigationFollows) {
    NodeTree tree;
    Node* root = tree.Add(nullptr, Relation::Child, "x.xarc", "Orvane");
    Node* b = tree.Add(root, Relation::Child, "b", "B");
    Node* a = tree.Add(b, Relation::Previous, "a", "A");    // just before b
    Node* d = tree.Add(a, Relation::Last, "d", "D");        // after the last sibling of a
    Node* c = tree.Add("d", Relation::Previous, "c", "C");  // relative given by key
    Node* grand = tree.Add(c, Relation::Child, "c|1", "C1");
    Node* top2 = tree.Add(root, Relation::Last, "second", "Second top-level node");

    EXPECT_EQ(ChildKeys(tree, root), (Keys{"a", "b", "c", "d"}));
    EXPECT_EQ(ChildKeys(tree, nullptr), (Keys{"x.xarc", "second"}));

    EXPECT_EQ(root->children(), 4);
    EXPECT_EQ(root->child(), a);
    EXPECT_EQ(a->parent(), root);
    EXPECT_EQ(grand->parent(), c);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(a->previous(), nullptr);
    EXPECT_EQ(a->next(), b);
    EXPECT_EQ(c->previous(), b);
    EXPECT_EQ(d->next(), nullptr);
    EXPECT_EQ(b->lastSibling(), d);
    EXPECT_EQ(root->lastSibling(), top2);
    EXPECT_EQ(c->children(), 1);
    EXPECT_EQ(a->children(), 0);
    EXPECT_EQ(a->child(), nullptr);
    EXPECT_EQ(a->text(), "A");
    EXPECT_EQ(&tree.Item("c|1"), grand);
}

TEST(NodeTree, RemoveTakesTheSubtreeAndFreesItsKeys) {
    NodeTree tree;
    Node* root = tree.Add(nullptr, Relation::Child, "root", "root");
    Node* a = tree.Add(root, Relation::Child, "a", "a");
    tree.Add(a, Relation::Child, "a|1", "a1");
    tree.Add("a|1", Relation::Child, "a|1|deep", "deep");
    tree.Add(root, Relation::Child, "b", "b");
    tree.Add(root, Relation::Child, "c", "c");

    tree.Remove("A");  // keys ignore letter case
    EXPECT_EQ(ChildKeys(tree, root), (Keys{"b", "c"}));
    EXPECT_EQ(root->child()->previous(), nullptr);
    for (const char* key : {"a", "a|1", "a|1|deep"}) EXPECT_EQ(tree.Find(key), nullptr) << key;
    EXPECT_EQ(tree.size(), 3u);
    // The freed keys can be used again.
    EXPECT_NO_THROW(tree.Add(root, Relation::Child, "a|1|deep", "again"));

    tree.Remove(&tree.Item("c"));  // the last child
    EXPECT_EQ(ChildKeys(tree, root), (Keys{"b", "a|1|deep"}));
    EXPECT_EQ(ErrorNumberOf([&] { tree.Remove("c"); }), kElementNotFound);
}

TEST(NodeTree, ItemOfAMissingKeyFailsWithElementNotFound) {
    NodeTree tree;
    tree.Add(nullptr, Relation::Child, "Static\\Static.xarc", "Static");
    EXPECT_EQ(ErrorNumberOf([&] { tree.Item("Static\\Static.xarc|null"); }), 35601);
    EXPECT_EQ(ErrorNumberOf([&] { tree.Item(""); }), 35601);
    EXPECT_EQ(tree.Item("STATIC\\static.XARC").text(), "Static");
}

// Keys are unique ignoring ASCII letter case; a taken key fails with the duplicate-key error,
// both when adding and when re-keying, and leaves the tree as it was.
TEST(NodeTree, TakenKeysFailWithTheDuplicateKeyErrorAndChangeNothing) {
    struct Case {
        std::string existing, attempted;
        bool clash;
    };
    const std::vector<Case> cases = {
        {"A\\A.xarc|Intro.txt", "A\\A.xarc|Intro.txt", true},
        {"A\\A.xarc|Intro.txt", "a\\a.XARC|INTRO.TXT", true},
        {"1A\\04\\04.xarc", "1a\\04\\04.xarc", true},
        {"A|x", "A|x ", false},
        {"A|\xC9", "A|\xE9", false},  // only ASCII letters fold
        {"A|x", "A|x|null", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempted);
        NodeTree tree;
        Node* root = tree.Add(nullptr, Relation::Child, "root", "root");
        Node* existing = tree.Add(root, Relation::Child, c.existing, "existing");
        Node* other = tree.Add(root, Relation::Child, "other", "other");
        QSignalSpy inserted(&tree, &QAbstractItemModel::rowsInserted);

        int addError = ErrorNumberOf([&] { tree.Add(root, Relation::Child, c.attempted, "new"); });
        if (c.clash) {
            EXPECT_EQ(addError, 35602);
            EXPECT_EQ(root->children(), 2);
            EXPECT_EQ(tree.size(), 3u);
            EXPECT_EQ(inserted.count(), 0);
            EXPECT_EQ(&tree.Item(c.attempted), existing);

            EXPECT_EQ(ErrorNumberOf([&] { tree.SetKey(other, c.attempted); }), 35602);
            // The loaders' forms answer instead of throwing, and change nothing either.
            EXPECT_EQ(tree.TryAdd(root, Relation::Child, c.attempted, "new"), nullptr);
            EXPECT_FALSE(tree.TrySetKey(other, c.attempted));
            EXPECT_EQ(root->children(), 2);
            EXPECT_EQ(inserted.count(), 0);
            EXPECT_EQ(other->key(), "other");
            EXPECT_EQ(&tree.Item("other"), other);
            EXPECT_EQ(&tree.Item(c.existing), existing);
        } else {
            EXPECT_EQ(addError, 0);
            EXPECT_EQ(root->children(), 3);
        }
    }
}

// Keys compare ignoring the case of the 26 ASCII letters and nothing else, at every byte of a
// word and of a word's tail, and keys that compare equal hash alike.
TEST(NodeTree, KeysFoldExactlyTheAsciiCapitals) {
    auto fold = [](int b) { return b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b; };
    KeyHash hash;
    KeyEqual equal;
    for (std::size_t length : {8u, 13u}) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string x(length, 'k'), y(length, 'K');
            for (int a = 0; a < 256; ++a) {
                for (int b = 0; b < 256; ++b) {
                    x[at] = static_cast<char>(a);
                    y[at] = static_cast<char>(b);
                    bool same = fold(a) == fold(b);
                    ASSERT_EQ(equal(x, y), same) << "bytes " << a << " and " << b << " at " << at;
                    if (same) {
                        ASSERT_EQ(hash(x), hash(y)) << a << " " << b << " at " << at;
                    }
                }
            }
        }
    }
    EXPECT_FALSE(equal("A|x", "A|x "));
    EXPECT_NE(hash("A\\A.xarc|m12345.dat"), hash("A\\A.xarc|m12346.dat"));
}

TEST(NodeTree, KeyCanChangeAfterAdding) {
    NodeTree tree;
    Node* root = tree.Add(nullptr, Relation::Child, "root", "root");
    Node* node = tree.Add(root, Relation::Child, "A\\A.xarc|xrc#2", "Intro");
    tree.SetKey(node, "A\\A.xarc|Intro.txt");
    EXPECT_EQ(node->key(), "A\\A.xarc|Intro.txt");
    EXPECT_EQ(tree.Find("A\\A.xarc|xrc#2"), nullptr);
    EXPECT_EQ(tree.Find("a\\a.xarc|intro.TXT"), node);
    // The old key is free again; a node may take its own key in another case.
    EXPECT_NO_THROW(tree.Add(root, Relation::Child, "A\\A.xarc|xrc#2", "reused"));
    EXPECT_NO_THROW(tree.SetKey(node, "A\\A.XARC|INTRO.TXT"));
    EXPECT_EQ(tree.Find("A\\A.xarc|Intro.txt"), node);
    EXPECT_EQ(tree.size(), 3u);
}

// Thousands of keys come and go in a random order, the index crowded to its limit and growing,
// some keys changing, nodes joining at either end: at every check each key finds its node, in
// any letter case, a key no node has finds nothing, and the siblings link up both ways.
TEST(NodeTree, EveryKeyStaysFoundThroughManyAddsRemovalsAndRenames) {
    constexpr int kNames = 6000;
    auto keyOf = [](int i, bool upper) {
        char name[32];
        std::snprintf(name, sizeof name, upper ? "A\\A.XARC|M%05d.DAT" : "a\\a.xarc|m%05d.dat", i);
        return std::string(name);
    };
    NodeTree tree;
    Node* root = tree.Add(nullptr, Relation::Child, "root", "root");
    std::map<int, Node*> expected;  // name number -> its node
    std::mt19937 random(14);
    auto check = [&] {
        ASSERT_EQ(tree.size(), expected.size() + 1);
        ASSERT_EQ(static_cast<std::size_t>(root->children()), expected.size());
        // Walking back from the last child meets the children in reverse.
        std::vector<const Node*> forward, backward;
        for (const Node* n = root->child(); n != nullptr; n = n->next()) forward.push_back(n);
        if (root->child() != nullptr) {
            for (const Node* n = root->child()->lastSibling(); n; n = n->previous())
                backward.insert(backward.begin(), n);
        }
        ASSERT_EQ(forward, backward);
        for (int i = 0; i < kNames; ++i) {
            auto it = expected.find(i);
            ASSERT_EQ(tree.Find(keyOf(i, i % 2 == 0)), it == expected.end() ? nullptr : it->second)
                << "name " << i;
        }
    };
    for (int step = 1; step <= 40000; ++step) {
        int i = static_cast<int>(random() % kNames);
        auto it = expected.find(i);
        if (it == expected.end()) {
            // Some go first, so that the links at both ends change.
            expected[i] = step % 5 == 0 && root->child() != nullptr
                              ? tree.Add(root->child(), Relation::Previous, keyOf(i, true), "x")
                              : tree.Add(root, Relation::Child, keyOf(i, step % 3 == 0), "x");
        } else if (step % 7 == 0) {
            int to = static_cast<int>(random() % kNames);
            if (tree.TrySetKey(it->second, keyOf(to, false))) {
                Node* node = it->second;
                expected.erase(it);
                expected[to] = node;
            } else {
                ASSERT_TRUE(expected.count(to));
            }
        } else {
            tree.Remove(it->second);
            expected.erase(it);
        }
        if (step % 4000 == 0) check();
    }
    check();
}

TEST(NodeTree, ClearEmptiesTheTreeAndFreesEveryKey) {
    NodeTree tree;
    Node* root = tree.Add(nullptr, Relation::Child, "x.xarc", "Orvane");
    tree.Add(root, Relation::Child, "Static\\Static.xarc", "Static");
    tree.Add(nullptr, Relation::Child, "other", "other");
    tree.Clear();
    EXPECT_EQ(tree.firstTopLevel(), nullptr);
    EXPECT_EQ(tree.size(), 0u);
    EXPECT_EQ(tree.rowCount(), 0);
    EXPECT_EQ(tree.Find("Static\\Static.xarc"), nullptr);
    EXPECT_NO_THROW(tree.Add(nullptr, Relation::Child, "x.xarc", "Orvane"));
}

// The model as a view sees it, checked by Qt's model tester through adds in every relation,
// removals, re-keying, expansion and batches (scoped, nested and whole-tree), with a view attached.
// Removing, clearing and destroying a tree 100,000 levels deep works on a thread with a small
// stack: no walk of the tree recurses once per level.
TEST(NodeTree, SubtreesOfAnyDepthGoWithoutExhaustingTheStack) {
    constexpr int kDepth = 100000;
    bool done = false;
    QThread* thread = QThread::create([&done] {
        auto chain = [](NodeTree& tree, const std::string& prefix) {
            Node* node = nullptr;
            for (int i = 0; i < kDepth; ++i) {
                node = tree.Add(node, Relation::Child, prefix + std::to_string(i), "n");
            }
        };
        NodeTree tree;
        chain(tree, "a");
        tree.Remove("a1");  // all but the first level
        EXPECT_EQ(tree.size(), 1u);
        EXPECT_EQ(tree.Find("a99999"), nullptr);
        chain(tree, "b");
        tree.RemoveChildren(&tree.Item("b0"));
        EXPECT_EQ(tree.size(), 2u);
        chain(tree, "c");
        tree.Clear();
        EXPECT_EQ(tree.size(), 0u);
        chain(tree, "d");  // the destructor takes this one
        done = true;
    });
    thread->setStackSize(256 * 1024);
    thread->start();
    thread->wait();
    delete thread;
    EXPECT_TRUE(done);
}

TEST(NodeTreeModel, StaysConsistentForAViewThroughEveryKindOfChange) {
    static std::vector<std::string> warnings;
    warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type != QtDebugMsg) warnings.push_back(message.toStdString());
        });

    NodeTree tree;
    QTreeView view;
    view.setModel(&tree);
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::Warning);
    QObject::connect(&tree, &NodeTree::expandedChanged,
                     [&view](const QModelIndex& index, bool on) { view.setExpanded(index, on); });
    view.resize(300, 400);
    view.show();

    Node* root = tree.Add(nullptr, Relation::Child, "x.xarc", "Orvane");
    Node* folder = tree.Add(root, Relation::Child, "A\\A.xarc", "A");
    tree.Add(folder, Relation::Child, "A\\A.xarc|null", "null");
    Node* other = tree.Add(folder, Relation::Last, "B\\B.xarc", "B");
    tree.Add(other, Relation::Previous, "Static\\Static.xarc", "Static");
    tree.SetExpanded(root, true);
    EXPECT_TRUE(view.isExpanded(tree.IndexOf(root)));

    {  // a load: many children below one folder, some inserted in the middle, some removed
        NodeTree::Batch batch(tree, folder);
        tree.Remove(folder->child());
        for (int i = 0; i < 200; ++i) {
            tree.Add(folder, Relation::Child, "A\\A.xarc|m" + std::to_string(i), "m");
        }
        tree.Add("A\\A.xarc|m100", Relation::Previous, "A\\A.xarc|xarc", "xarc");
        tree.Remove("A\\A.xarc|m5");
        tree.Add("A\\A.xarc|m7", Relation::Child, "A\\A.xarc|m7|null", "null");
        tree.SetExpanded(&tree.Item("A\\A.xarc|m7"), true);
        {
            NodeTree::Batch nested(tree, &tree.Item("A\\A.xarc|m7"));
            tree.SetKey(&tree.Item("A\\A.xarc|m9"), "A\\A.xarc|nine");
        }
        tree.SetText(other, "B renamed");  // outside the batch: announced at once
    }
    tree.SetExpanded(folder, true);
    EXPECT_EQ(tree.rowCount(tree.IndexOf(folder)), 200);
    // m5 went after "xarc" was put before m100.
    EXPECT_EQ(tree.index(99, 0, tree.IndexOf(folder)).data(NodeTree::kKeyRole).toString(),
              QString("A\\A.xarc|xarc"));
    EXPECT_TRUE(view.isExpanded(tree.IndexOf(&tree.Item("A\\A.xarc|m7"))));

    // Insertions and removals one at a time in the middle of a shown folder.
    tree.Add("A\\A.xarc|m50", Relation::Previous, "A\\A.xarc|before50", "x");
    tree.Remove("A\\A.xarc|m60");
    tree.SetKey(&tree.Item("A\\A.xarc|m61"), "A\\A.xarc|sixty-one");
    tree.RemoveChildren(folder);
    tree.Add(folder, Relation::Child, "A\\A.xarc|null", "null");

    {  // the game opened again: the whole tree rebuilt
        NodeTree::Batch reset(tree, nullptr);
        tree.Clear();
        Node* r = tree.Add(nullptr, Relation::Child, "x.xarc", "Orvane");
        tree.Add(r, Relation::Child, "Static\\Static.xarc", "Static");
        tree.SetExpanded(r, true);
    }
    EXPECT_TRUE(view.isExpanded(tree.IndexOf(&tree.Item("x.xarc"))));
    tree.Clear();

    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A load below one folder reaches the view as one insertion, however many nodes it adds.
TEST(NodeTreeModel, ABatchReachesTheViewAsOneInsertion) {
    NodeTree tree;
    QTreeView view;
    view.setModel(&tree);
    Node* root = tree.Add(nullptr, Relation::Child, "x.xarc", "Orvane");
    Node* folder = tree.Add(root, Relation::Child, "A\\A.xarc", "A");
    tree.Add(folder, Relation::Child, "A\\A.xarc|null", "null");
    QSignalSpy inserted(&tree, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&tree, &QAbstractItemModel::rowsRemoved);
    {
        NodeTree::Batch batch(tree, folder);
        tree.Remove(folder->child());
        for (int i = 0; i < 5000; ++i) {
            Node* m = tree.Add(folder, Relation::Child, "A\\A.xarc|" + std::to_string(i), "m");
            if (i % 2 == 0) tree.Remove(m);
        }
    }
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_LE(removed.count(), 1);
    EXPECT_EQ(tree.rowCount(tree.IndexOf(folder)), 2500);
}

}  // namespace
}  // namespace orvane
