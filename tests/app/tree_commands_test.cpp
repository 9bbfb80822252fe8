#include "app/commands/tree_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTreeView>
#include <filesystem>

#include "app/commands/file_commands.h"
#include "app/content_panes.h"
#include "app/demo_window.h"
#include "app/menu_text.h"
#include "app/status_area.h"
#include "gamedata/node_names.h"

namespace orvane {
namespace {

using apptest::Lines;
using apptest::MenuLines;

class TreeCommandsTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    TreeCommandsTest() { Expand("Intro\\Intro.xarc"); }
    TreeCommands& menu() { return *window->menus().tree; }
    void RightClick(const std::string& key) { menu().ShowForRightClick(&Item(key), {}); }
    void Choose(int index) { menu().Item(index)->trigger(); }
    // The menu closed: the right-clicked node is the target no more.
    void CloseMenu() {
        menu().menu()->hide();
        QApplication::processEvents();
    }
};

TEST_F(TreeCommandsTest, RightClickStatesFollowTheTarget) {
    struct Case {
        const char* key;
        Lines states;
    };
    const Case cases[] = {
        {"x.xarc", {"0 &Open", "1 Open &Folder", "2 &Save As...", "3 Save All Files... (off)"}},
        {"Intro\\Intro.xarc",
         {"0 &Open", "1 Open &Folder", "2 &Save As...", "3 Save All Files..."}},
        {"Intro\\Intro.xarc|data.bin",
         {"0 &Open", "1 Open &Folder", "2 &Save As...", "3 Save All Files... (off)"}},
        {"Lost\\Lost.xarc",
         {"0 &Open (off)", "1 Open &Folder (off)", "2 &Save As... (off)",
          "3 Save All Files... (off)"}},
        {"Intro\\xarc\\",
         {"0 &Open", "1 Open &Folder", "2 &Save As... (off)", "3 Save All Files..."}},
    };
    for (const Case& c : cases) {
        RightClick(c.key);
        Lines expected = c.states;
        expected.insert(expected.end(), {"4 -", "5 -", "6 P&roperties..."});
        EXPECT_EQ(MenuLines(menu(), 7), expected) << c.key;
        CloseMenu();
    }
}

TEST_F(TreeCommandsTest, ContextMenuKeyKeepsTheStatesOfTheLastRightClick) {
    RightClick("Lost\\Lost.xarc");
    CloseMenu();
    Select("Intro\\Intro.xarc");
    menu().ShowForKey({});
    EXPECT_FALSE(menu().Item(TreeCommands::kOpen)->isEnabled());
    EXPECT_TRUE(menu().menu()->isVisible());
    EXPECT_EQ(menu().Target(), &Item("Intro\\Intro.xarc"));
}

TEST_F(TreeCommandsTest, CommandsActOnTheRightClickedNodeThenOnTheSelectedOne) {
    Select("Intro\\Intro.xarc|data.bin");
    RightClick("x.xarc");
    Choose(TreeCommands::kProperties);
    CloseMenu();
    Choose(TreeCommands::kProperties);
    EXPECT_EQ(services.MessageLines(),
              (Lines{"Orvane Viewer: Orvane\nx.xarc\n1",
                     "Orvane Viewer: data.bin\nIntro\\Intro.xarc|data.bin\n306970 4"}));
}

TEST_F(TreeCommandsTest, OpenActivatesALeafAndExpandsAFolder) {
    RightClick("Intro\\Intro.xarc|Intro.txt");
    Choose(TreeCommands::kOpen);
    EXPECT_EQ(window->panes()->activePane(), ContentPanes::Pane::Text);
    CloseMenu();

    window->status()->SetText("");
    Node& cellar = Item("Intro\\04\\04.xarc");
    RightClick("Intro\\04\\04.xarc");
    Choose(TreeCommands::kOpen);
    EXPECT_TRUE(cellar.expanded());
    EXPECT_NE(cellar.child()->text(), kPlaceholderText);  // the archive was read
    EXPECT_EQ(window->status()->text(), "");              // nothing was activated
}

TEST_F(TreeCommandsTest, OpenFolderShowsTheFileFolderOrReportsAMissingFile) {
    RightClick("Intro\\Intro.xarc|data.bin");
    Choose(TreeCommands::kOpenFolder);
    CloseMenu();
    // A grey entry's menu has the item off; chosen anyway (the File menu has no such item),
    // the missing file is reported under the menu's name.
    menu().ShowForRightClick(&Item("Intro\\07\\07.xarc"), {});
    menu().Item(TreeCommands::kOpenFolder)->setEnabled(true);
    Choose(TreeCommands::kOpenFolder);
    EXPECT_EQ(services.opened, (Lines{game.path() + "Intro/"}));
    EXPECT_EQ(services.MessageLines(), (Lines{"Error: mnuTree: File not found (53)"}));
}

TEST_F(TreeCommandsTest, SaveAsProposesTheCaptionAndArchivesGetTheirExtension) {
    services.saveAnswers = {std::nullopt, std::nullopt, env.currentFolder() + "saved.bin"};
    RightClick("Intro\\Intro.xarc");
    Choose(TreeCommands::kSaveAs);
    CloseMenu();
    RightClick("Intro\\Intro.xarc|scene.XMG");
    Choose(TreeCommands::kSaveAs);
    CloseMenu();
    RightClick("Intro\\Intro.xarc|data.bin");
    Choose(TreeCommands::kSaveAs);
    EXPECT_EQ(services.proposedNames, (Lines{"Intro.xarc", "scene.bmp", "data.bin"}));
    EXPECT_EQ(std::filesystem::file_size(env.currentFolder() + "saved.bin"), 4u);
}

TEST_F(TreeCommandsTest, SaveAllOnANodeWithoutChildrenDoesNothing) {
    RightClick("Intro\\Intro.xarc|data.bin");
    menu().Item(TreeCommands::kSaveAll)->setEnabled(true);
    Choose(TreeCommands::kSaveAll);
    CloseMenu();
    Select("Intro\\Intro.xarc|data.bin");
    window->menus().file->Item(FileCommands::kSaveAll)->setEnabled(true);
    window->menus().file->Item(FileCommands::kSaveAll)->trigger();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(services.proposedNames.empty());
}

}  // namespace
}  // namespace orvane
