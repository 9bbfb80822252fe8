/*
 * Unit tests for ViewerContext and TreeGestures on a bare NodeTree, with no window. The busy state
 * is counted across nested BusyScope objects and signalled only when it starts and when it ends.
 * The current node is dropped when the tree removes it or is cleared. TreeGestures tracks a right
 * press so that it opens the menu on release and keeps clicks from activating until then.
 */
#include "app/viewer_context.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <stdexcept>

#include "app/tree/tree_gestures.h"
#include "gamedata/node_tree.h"

namespace orvane {
namespace {

TEST(ViewerContext, BusyStateLastsUntilTheOutermostScopeEndsAlsoOnAnError) {
    NodeTree tree;
    ViewerContext context(tree);
    QSignalSpy changes(&context, &ViewerContext::busyChanged);
    try {
        BusyScope outer(context);
        {
            BusyScope inner(context);
            // A scope made with false must not end the busy state early: busy is still true once
            // the inner block has closed.
            BusyScope notBusy(context, false);
        }
        EXPECT_TRUE(context.busy());
        // Unwinding must end the outer scope as well, leaving the context not busy.
        throw std::runtime_error("load failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(context.busy());
    // Exactly two signals, because the nested scopes raise none of their own.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0][0].toBool(), true);
    EXPECT_EQ(changes[1][0].toBool(), false);
    context.Wait(false);  // an unpaired end changes nothing
    EXPECT_EQ(changes.size(), 2);
}

TEST(ViewerContext, CurrentNodeIsForgottenWhenTheNodeGoes) {
    NodeTree tree;
    ViewerContext context(tree);
    Node* root = tree.Add(nullptr, Relation::Child, "x.xarc", "Orvane");
    Node* folder = tree.Add(root, Relation::Child, "A\\A.xarc", "A");
    context.SetCurrentNode(folder);
    EXPECT_EQ(context.currentNode(), folder);
    // Removing through the tree alone clears the context's node, so the context follows the tree's
    // removals.
    tree.Remove(folder);
    EXPECT_EQ(context.currentNode(), nullptr);
    context.SetCurrentNode(root);
    // Clear removes every node, including the current root.
    tree.Clear();
    EXPECT_EQ(context.currentNode(), nullptr);
}

TEST(TreeGestures, RightClickNeverActivatesAndOpensTheMenuOnRelease) {
    NodeTree tree;
    Node* node = tree.Add(nullptr, Relation::Child, "x.xarc", "Orvane");
    TreeGestures gestures(tree);
    gestures.ButtonPressed(Qt::RightButton, node);
    EXPECT_FALSE(gestures.ClicksActivate());
    EXPECT_EQ(gestures.pressedNode(), node);
    EXPECT_TRUE(gestures.ButtonReleased());
    EXPECT_TRUE(gestures.ClicksActivate());

    // A right press on no node, which a key press then cancels.
    gestures.ButtonPressed(Qt::RightButton, nullptr);
    gestures.KeyPressed();  // a key ends the right-click: no menu
    EXPECT_FALSE(gestures.ButtonReleased());
    EXPECT_EQ(gestures.pressedNode(), nullptr);

    // A left press opens no menu on release, and clicks keep activating.
    gestures.ButtonPressed(Qt::LeftButton, node);
    EXPECT_FALSE(gestures.ButtonReleased());
    EXPECT_TRUE(gestures.ClicksActivate());
}

}  // namespace
}  // namespace orvane
