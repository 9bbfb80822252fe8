#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeView>

#include "app/demo_window.h"
#include "app/panes/content_panes.h"
#include "app/panes/status_area.h"

namespace orvane {
namespace {

using Pane = ContentPanes::Pane;

// The tree driven from the keyboard alone, as a user without a mouse does: keys go wherever the
// keyboard focus is.
class KeyboardTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    KeyboardTest() {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->treeView()->setFocus();
    }
    void Press(Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "nothing has the keyboard focus";
        QTest::keyClick(focused, key);
    }
    Node* Current() { return window->tree().NodeAt(window->treeView()->currentIndex()); }
};

TEST_F(KeyboardTest, ArrowsWorkAtOnceAfterRightLoadsAFolder) {
    Select("Intro\\Intro.xarc");
    Press(Qt::Key_Right);
    ASSERT_GT(Item("Intro\\Intro.xarc").children(), 1);  // read, not the placeholder
    EXPECT_TRUE(window->treeView()->hasFocus());
    Press(Qt::Key_Down);
    EXPECT_EQ(Current(), Item("Intro\\Intro.xarc").child());
}

TEST_F(KeyboardTest, SpaceWorksAgainAfterAPictureWasDecoded) {
    Expand("Intro\\Intro.xarc");
    Select("Intro\\Intro.xarc|title.xmg");
    Press(Qt::Key_Space);  // decoding an image makes the window busy
    ASSERT_EQ(window->panes()->activePane(), Pane::Picture);
    EXPECT_TRUE(window->treeView()->hasFocus());
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    EXPECT_NE(window->status()->text().toStdString().find("|knight.mdl)"), std::string::npos)
        << window->status()->text().toStdString();
}

// The zoom keys work while the tree keeps the focus, as long as a picture shows.
TEST_F(KeyboardTest, ZoomKeysReachTheShownPictureFromTheTree) {
    Expand("Intro\\Intro.xarc");
    Select("Intro\\Intro.xarc|title.xmg");
    Press(Qt::Key_Space);
    ASSERT_EQ(window->panes()->activePane(), Pane::Picture);
    struct Case {
        QKeyCombination keys;
        double zoom;
    };
    for (const Case& c : {Case{Qt::CTRL | Qt::Key_Plus, 2}, Case{Qt::CTRL | Qt::Key_Equal, 3},
                          Case{Qt::CTRL | Qt::Key_Minus, 2}, Case{Qt::CTRL | Qt::Key_0, 1}}) {
        QTest::keyClick(QApplication::focusWidget(), c.keys.key(), c.keys.keyboardModifiers());
        EXPECT_EQ(window->panes()->zoom(), c.zoom) << c.keys.key();
    }
    EXPECT_TRUE(window->treeView()->hasFocus());
}

// Enter activates as Space does: once per press, keeping the selection where it is.
TEST_F(KeyboardTest, EnterActivatesTheSelectedNode) {
    Expand("Intro\\Intro.xarc");
    Select("Intro\\Intro.xarc|unlisted.txt");
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        window->status()->SetText("");
        Press(enter);
        EXPECT_EQ(window->panes()->activePane(), Pane::Text) << enter;
        EXPECT_EQ(Current(), &Item("Intro\\Intro.xarc|unlisted.txt")) << enter;
        EXPECT_NE(window->status()->text().toStdString().find("|unlisted.txt)"), std::string::npos)
            << enter;
    }
}

}  // namespace
}  // namespace orvane
