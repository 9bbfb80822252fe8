// The right-click menus as the user meets them: the gesture on the window's part, the menu that
// appears, and its default item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/commands/picture_commands.h"
#include "app/commands/player_commands.h"
#include "app/commands/status_commands.h"
#include "app/commands/tree_commands.h"
#include "app/demo_window.h"
#include "app/panes/content_panes.h"
#include "app/panes/picture_view.h"
#include "app/panes/player_panel.h"
#include "app/panes/status_area.h"
#include "player/player_control.h"

namespace orvane {
namespace {

using Pane = ContentPanes::Pane;

// The fixture is itself a DemoWindow, so each test gets a fresh, loaded window. Expanding
// Intro.xarc puts its members in the tree, so that Item and IndexOf can find them.
class ContextMenusTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    ContextMenusTest() { Expand("Intro\\Intro.xarc"); }

    // Activating the scene node fills the picture pane, which the picture rows need before they
    // click.
    void ShowPicture() { window->activation().ActivateNode(&Item("Intro\\Intro.xarc|scene.XMG")); }
    // The player panel as a sound shows it (no sound needs to play for its menu).
    void ShowPlayerPanel() {
        // Only the pane is switched in; nothing is loaded into the player.
        window->panes()->SetActivePane(Pane::Player);
        window->panes()->ShowActivePane();
    }
    // QTest sends a press and a release of the right button at a point inside the widget.
    static void RightClick(QWidget* widget, QPoint at = {5, 5}) {
        QTest::mouseClick(widget, Qt::RightButton, {}, at);
    }
    // A context-menu event with the Keyboard reason is what the menu key sends; it goes straight
    // to the widget.
    static void MenuKey(QWidget* widget) {
        QContextMenuEvent key(QContextMenuEvent::Keyboard, {}, {});
        QApplication::sendEvent(widget, &key);
    }
    // Clicks on tree rows arrive at the view's viewport, not at the view itself.
    QWidget* TreeItemUnderPointer() { return window->treeView()->viewport(); }
};

// Each row prepares the window, makes one gesture and expects the active popup to be that part's
// menu, with the given item as its default.
TEST_F(ContextMenusTest, EachGestureOpensItsPartsMenuWithItsDefaultItem) {
    struct Case {
        const char* gesture;
        std::function<void()> prepare;
        std::function<void()> act;
        CommandMenu* menu;
        int defaultItem;
    };
    WindowMenus& m = window->menus();
    auto* pic = window->panes()->picturePane();
    auto* status = window->status();
    auto* panel = window->panes()->playerPanel();
    // The button is found by its object name among the player's children; right-clicking a button
    // must still open the player menu.
    auto* previous = window->player()->findChild<QToolButton*>("cButton1");
    // The row is scrolled into view first, so that its rectangle lies inside the viewport and the
    // click lands on it.
    auto rowOf = [this](const char* key) {
        window->treeView()->scrollTo(IndexOf(key));
        return window->treeView()->visualRect(IndexOf(key)).center();
    };
    const Case cases[] = {
        {"right-click on a tree node", [] {},
         [&] { RightClick(TreeItemUnderPointer(), rowOf("Intro\\Intro.xarc|data.bin")); },
         m.tree.get(), TreeCommands::kOpen},
        {"right-click on the picture", [&] { ShowPicture(); }, [&] { RightClick(pic); },
         m.picture.get(), PictureCommands::kAutoSize},
        {"menu key on the picture", [&] { ShowPicture(); }, [&] { MenuKey(pic); }, m.picture.get(),
         PictureCommands::kAutoSize},
        {"right-click on the status bar", [] {}, [&] { RightClick(status); }, m.status.get(),
         StatusCommands::kCopy},
        {"menu key on the status bar", [] {}, [&] { MenuKey(status); }, m.status.get(),
         StatusCommands::kCopy},
        {"right-click on the player panel", [&] { ShowPlayerPanel(); },
         [&] {
             RightClick(panel, {2, 1});
         },
         m.player.get(), PlayerCommands::kPlayStop},
        {"right-click on a player button", [&] { ShowPlayerPanel(); },
         [&] { RightClick(previous); }, m.player.get(), PlayerCommands::kPlayStop},
        {"menu key on the player panel", [&] { ShowPlayerPanel(); }, [&] { MenuKey(panel); },
         m.player.get(), PlayerCommands::kPlayStop},
    };
    // activePopupWidget finds whichever popup the gesture opened, so a wrong menu is reported by
    // its object name instead of being missed.
    for (const Case& c : cases) {
        c.prepare();
        c.act();
        QMenu* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr) << c.gesture << ": no menu appeared";
        EXPECT_EQ(shown, c.menu->menu()) << c.gesture << ": " << shown->objectName().toStdString();
        EXPECT_EQ(shown->defaultAction(), c.menu->Item(c.defaultItem)) << c.gesture;
        // The popup is closed and events are processed before the next row, so that the next
        // gesture cannot find this menu still open.
        shown->hide();
        QApplication::processEvents();
    }
}

// The player menu's first item says what it will do to the sound loaded.
TEST_F(ContextMenusTest, PlayerMenuOffersPlayWhileTheSoundIsStopped) {
    ShowPlayerPanel();
    RightClick(window->panes()->playerPanel(), {2, 1});
    ASSERT_TRUE(window->menus().player->menu()->isVisible());
    // With the sound stopped, the toggle item offers Play; the ampersand marks its mnemonic.
    EXPECT_EQ(window->menus().player->Item(PlayerCommands::kPlayStop)->text(), "&Play");
    // Hidden so that the popup does not outlive the window.
    window->menus().player->menu()->hide();
}

}  // namespace
}  // namespace orvane
