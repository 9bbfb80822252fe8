/*
 * Drives the tree view with real mouse clicks and keys through QTest. It checks which gestures
 * activate a node, seen as its key in the status text, and which open the tree menu instead. The
 * fixture expands the Intro folder first so that its members have rows to click.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "app/commands/tree_commands.h"
#include "app/demo_window.h"
#include "app/panes/content_panes.h"
#include "app/panes/status_area.h"

namespace orvane {
namespace {

using Pane = ContentPanes::Pane;

// Clicks and keys in the tree, as the user makes them.
class TreeClicksTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    TreeClicksTest() {
        Expand("Intro\\Intro.xarc");
        // Lets the view lay out the new rows before any visualRect is asked for.
        QApplication::processEvents();
    }
    // Scrolls first because visualRect is empty for a row out of view. The centre is in viewport
    // coordinates, as mouseClick on the viewport wants.
    QPoint CentreOf(const std::string& key) {
        window->treeView()->scrollTo(IndexOf(key));
        QApplication::processEvents();
        return window->treeView()->visualRect(IndexOf(key)).center();
    }
    void ClickWith(Qt::MouseButton button, const std::string& key) {
        QTest::mouseClick(window->treeView()->viewport(), button, {}, CentreOf(key));
    }
};

TEST_F(TreeClicksTest, LeftClickActivates) {
    ClickWith(Qt::LeftButton, "Intro\\Intro.xarc|unlisted.txt");
    // Activation writes the node's key into the status text, and the closing ")" checks that the
    // key ends with the member's name.
    EXPECT_NE(window->status()->text().toStdString().find("|unlisted.txt)"), std::string::npos);
}

TEST_F(TreeClicksTest, RightClickNeverActivatesButOpensTheTreeMenuForItsNode) {
    ClickWith(Qt::RightButton, "Intro\\Intro.xarc|unlisted.txt");
    QApplication::processEvents();
    // An empty status shows that the right click activated nothing.
    EXPECT_EQ(window->status()->text(), "");
    TreeCommands& menu = *window->menus().tree;
    EXPECT_TRUE(menu.menu()->isVisible());
    EXPECT_EQ(menu.Target(), &Item("Intro\\Intro.xarc|unlisted.txt"));
    // Hiding the menu ends the right-click state, so the next left click activates again.
    menu.menu()->hide();
    // The next left click activates again.
    ClickWith(Qt::LeftButton, "Intro\\Intro.xarc|unlisted.txt");
    EXPECT_NE(window->status()->text(), "");
}

TEST_F(TreeClicksTest, ContextMenuKeyOpensTheTreeMenuForTheSelectedNode) {
    Select("Intro\\Intro.xarc|Intro.txt");
    // Keyboard reason with empty positions, as the context-menu key sends it.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, {}, {});
    QApplication::sendEvent(window->treeView(), &key);
    EXPECT_TRUE(window->menus().tree->menu()->isVisible());
    EXPECT_EQ(window->menus().tree->Target(), &Item("Intro\\Intro.xarc|Intro.txt"));
    window->menus().tree->menu()->hide();
}

TEST_F(TreeClicksTest, SpaceActivatesTheSelectedNodeAndDoesNothingElse) {
    Select("Intro\\Intro.xarc|Intro.txt");
    window->treeView()->setFocus();
    const QModelIndex before = window->treeView()->currentIndex();
    QTest::keyClick(window->treeView(), Qt::Key_Space);
    EXPECT_EQ(window->panes()->activePane(), Pane::Text);
    // Space must leave the current index where it was, while still activating the node.
    EXPECT_EQ(window->treeView()->currentIndex(), before);
    EXPECT_NE(window->status()->text().toStdString().find("|Intro.txt)"), std::string::npos);
}

}  // namespace
}  // namespace orvane
