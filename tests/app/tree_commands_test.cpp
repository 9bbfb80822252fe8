/*
 * Checks the tree's context menu: which items are on for each kind of node, which node a command
 * acts on, and what Open, Open Folder, Save As and Save All do. RightClick shows the menu for a
 * node as a right click would. CloseMenu hides it, so the target falls back to the selected node.
 * The fake services answer save dialogs and boxes in the order they were queued, so each test
 * queues its answers before choosing.
 */
#include "app/commands/tree_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTreeView>
#include <filesystem>
#include <set>

#include "app/commands/file_commands.h"
#include "app/demo_window.h"
#include "app/menu_text.h"
#include "app/panes/content_panes.h"
#include "app/panes/status_area.h"
#include "app/save/save_commands.h"
#include "app/save_all_answer.h"
#include "base/member_tag.h"
#include "gamedata/node_names.h"
#include "testkit/game_dir.h"

namespace orvane {
namespace {

using apptest::AnswerSaveAllDialog;
using apptest::Lines;
using apptest::MenuLines;

class TreeCommandsTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    // Expanding reads Intro's archive, so its members exist as nodes for the lookups by key.
    TreeCommandsTest() { Expand("Intro\\Intro.xarc"); }
    TreeCommands& menu() { return *window->menus().tree; }
    // An empty point, since the menu's position plays no part in these checks.
    void RightClick(const std::string& key) { menu().ShowForRightClick(&Item(key), {}); }
    // index is a menu item position such as TreeCommands::kOpen.
    void Choose(int index) { menu().Item(index)->trigger(); }
    // The menu closed: the right-clicked node is the target no more.
    void CloseMenu() {
        menu().menu()->hide();
        // Processing events lets the hide take effect before the next right click.
        QApplication::processEvents();
    }
};

TEST_F(TreeCommandsTest, RightClickStatesFollowTheTarget) {
    struct Case {
        const char* key;
        Lines states;
    };
    // Only folder archives have Save All on. A missing archive (Lost) has all four items off, and
    // the node keyed "Intro\\xarc\\" can be opened and saved whole but not saved as.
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
        // The two separators and Properties follow in every case, so they are appended here
        // instead of being repeated in each row.
        expected.insert(expected.end(), {"4 -", "5 -", "6 P&roperties..."});
        // MenuLines lists the first 7 items as "index caption", adding " (off)" for a disabled
        // item.
        EXPECT_EQ(MenuLines(menu(), 7), expected) << c.key;
        CloseMenu();
    }
}

TEST_F(TreeCommandsTest, ContextMenuKeyKeepsTheStatesOfTheLastRightClick) {
    // Lost's items are all off, and the menu opened by key must keep those states even though its
    // target is now the selected Intro node.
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
    // This Properties targets the right-clicked root. After CloseMenu, the second one targets the
    // selected data.bin, so the boxes come in that order.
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

    // Cleared so the last check can tell that opening a folder activated nothing.
    window->status()->SetText("");
    Node& cellar = Item("Intro\\04\\04.xarc");
    RightClick("Intro\\04\\04.xarc");
    Choose(TreeCommands::kOpen);
    EXPECT_TRUE(cellar.expanded());
    // A child still showing kPlaceholderText would mean the archive had not been read.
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
    // Turned on by hand to reach the command that the disabled item would otherwise keep from
    // running.
    menu().Item(TreeCommands::kOpenFolder)->setEnabled(true);
    Choose(TreeCommands::kOpenFolder);
    // Open Folder opens the folder holding the file, not the file itself.
    EXPECT_EQ(services.opened, (Lines{game.path() + "Intro/"}));
    EXPECT_EQ(services.MessageLines(),
              (Lines{"Error: mnuTree: File not found: " + game.path() + "Intro/07/07.xarc (53)"}));
}

TEST_F(TreeCommandsTest, SaveAsProposesTheCaptionAndSavesWhatTheChosenNameAsks) {
    const std::string out = env.currentFolder();
    // An empty answer stands for a cancelled dialog. The queue serves the six choices below in
    // order, starting with this one.
    services.saveAnswers.push_back({});  // cancelled: nothing happens
    services.AnswerSaveWith(out + "copy");
    services.AnswerSaveWith(out + "scene.bmp");
    services.AnswerSaveWith(out + "scene.xmg");
    services.AnswerSaveWith(out + "data.bin");
    services.AnswerSaveWith(out + "scene.png");
    // In order: Intro.xarc twice (cancelled, then "copy"), scene.XMG twice (".bmp", then ".xmg"),
    // data.bin, and scene.XMG once more as ".png".
    const char* const keys[] = {"Intro\\Intro.xarc",           "Intro\\Intro.xarc",
                                "Intro\\Intro.xarc|scene.XMG", "Intro\\Intro.xarc|scene.XMG",
                                "Intro\\Intro.xarc|data.bin",  "Intro\\Intro.xarc|scene.XMG"};
    for (const char* key : keys) {
        RightClick(key);
        Choose(TreeCommands::kSaveAs);
        CloseMenu();
    }
    // A picture member is proposed with ".bmp" in place of its own extension.
    EXPECT_EQ(services.ProposedNames(), (Lines{"Intro.xarc", "Intro.xarc", "scene.bmp", "scene.bmp",
                                               "data.bin", "scene.bmp"}));
    // A picture may be saved as a PNG image; every dialog starts on "All Files".
    const std::vector<std::size_t> filterCounts = {1, 1, 2, 2, 1, 2};
    ASSERT_EQ(services.saveRequests.size(), filterCounts.size());
    for (std::size_t i = 0; i < filterCounts.size(); ++i) {
        const SaveFileRequest& asked = services.saveRequests[i];
        ASSERT_EQ(asked.filters.size(), filterCounts[i]) << i;
        EXPECT_EQ(asked.filters[0].description, "All Files (*.*)");
        EXPECT_EQ(asked.filterIndex, 1);
        if (filterCounts[i] == 2) {
            EXPECT_EQ(asked.filters[1].description, "PNG image (*.png)");
            EXPECT_EQ(asked.filters[1].patterns, "*.png");
        }
    }
    // The busy pointer must be off again after all six choices.
    EXPECT_FALSE(services.busyPointer);
    EXPECT_TRUE(services.messages.empty());
    // The archive is copied whole, ".xarc" added to a name without it.
    EXPECT_EQ(testkit::ReadFile(out + "copy.xarc"),
              testkit::ReadFile(game.path() + "Intro/Intro.xarc"));
    // A file beginning "BM" shows that the ".bmp" name made the picture be converted.
    EXPECT_EQ(testkit::ReadFile(out + "scene.bmp").substr(0, 2), "BM");  // converted
    const QImage png(QString::fromStdString(out + "scene.png"), "PNG");
    EXPECT_FALSE(png.isNull()) << "scene.png is no PNG";
    // The PNG and the BMP made from the same picture must have the same dimensions.
    EXPECT_EQ(png.size(), QImage(QString::fromStdString(out + "scene.bmp"), "BMP").size());
    // Saved under its own extension, the member is written as it is stored, with the length its
    // tag gives.
    EXPECT_EQ(std::filesystem::file_size(out + "scene.xmg"),
              TagLength(Item("Intro\\Intro.xarc|scene.XMG").tag()));  // the member's bytes
    EXPECT_EQ(testkit::ReadFile(out + "data.bin"), std::string("\x00\x01\x02\x03", 4));
}

TEST_F(TreeCommandsTest, AFailingSaveDialogIsReportedUnderTheTreeMenu) {
    SaveFileAnswer failed;
    // 0x3002 is 12290, the number the box shows in brackets.
    failed.errorCode = 0x3002;
    services.saveAnswers.push_back(failed);
    RightClick("Intro\\Intro.xarc|data.bin");
    Choose(TreeCommands::kSaveAs);
    EXPECT_EQ(services.MessageLines(), (Lines{"Error: mnuTree: SaveFileName Error (12290)"}));
}

TEST_F(TreeCommandsTest, SaveAllAsksForTheChoicesThenSavesIntoTheChosenFolder) {
    const std::string out = env.currentFolder();
    // Answers the Save All dialog by pressing its button named bSave.
    AnswerSaveAllDialog("bSave");
    // The chosen name only gives the folder, and each saved file keeps its member's name.
    services.AnswerSaveWith(out + "anything");
    RightClick("Intro\\04\\04.xarc");
    Choose(TreeCommands::kSaveAll);
    CloseMenu();
    // Only barrel.txt is written into the chosen folder, and it was the one name proposed.
    EXPECT_EQ(testkit::NamesIn(out), (std::set<std::string>{"barrel.txt"}));
    EXPECT_EQ(services.ProposedNames(), (Lines{"barrel.txt"}));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_FALSE(services.busyPointer);
    // The dialog's choices are stored in the settings for the next Save All.
    EXPECT_EQ(window->settings().saveAllChoices, "11110");

    // Through the File menu on the selected node; "Cancel" does nothing.
    AnswerSaveAllDialog("bCancel");
    Select("Intro\\04\\04.xarc");
    // aboutToShow is emitted by hand so the File menu sets its items for the selected node before
    // one is triggered.
    emit window->menus().file->menu()->aboutToShow();
    window->menus().file->Item(FileCommands::kSaveAll)->trigger();
    // Still one request, because the cancelled Save All asked for no file.
    EXPECT_EQ(services.ProposedNames().size(), 1u);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(TreeCommandsTest, SaveAllOfTypesThatAFolderLacksSaysSo) {
    // 04.xarc holds no member of this type, so no file dialog is shown and a single box says so.
    window->settings().saveAllChoices = "00100";  // only audio
    AnswerSaveAllDialog("bSave");
    RightClick("Intro\\04\\04.xarc");
    Choose(TreeCommands::kSaveAll);
    EXPECT_TRUE(services.saveRequests.empty());
    EXPECT_EQ(services.MessageLines(), (Lines{"Orvane Viewer: No files to save"}));
}

TEST_F(TreeCommandsTest, SaveAllOnANodeWithoutChildrenDoesNothing) {
    RightClick("Intro\\Intro.xarc|data.bin");
    // Turned on by hand, since a leaf's menu has Save All off.
    menu().Item(TreeCommands::kSaveAll)->setEnabled(true);
    Choose(TreeCommands::kSaveAll);
    CloseMenu();
    Select("Intro\\Intro.xarc|data.bin");
    window->menus().file->Item(FileCommands::kSaveAll)->setEnabled(true);
    window->menus().file->Item(FileCommands::kSaveAll)->trigger();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(services.saveRequests.empty());
    // No Save All dialog was even created, by either menu.
    EXPECT_EQ(window->saving().dialog(), nullptr);  // never shown
}

}  // namespace
}  // namespace orvane
