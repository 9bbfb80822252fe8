/*
 * Tests the demo window's File menu with Intro already expanded. Each time the menu drops down,
 * the Save As and Save All Files items are switched on or off to match the selected node. Save As
 * proposes the selected node's name. File Mode and Script Mode are one exclusive radio group, and
 * either choice sends Intro back to pending load. Reset Game does the same. Exit closes the window
 * and stores FileMode in the registry.
 */
#include "app/commands/file_commands.h"

#include <gtest/gtest.h>

#include <QActionGroup>
#include <QMenu>

#include "app/demo_window.h"
#include "app/menu_text.h"
#include "gamedata/node_names.h"
#include "platform/registry.h"

namespace orvane {
namespace {

using apptest::Lines;
using apptest::MenuLines;

class FileCommandsTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    FileCommandsTest() { Expand("Intro\\Intro.xarc"); }
    FileCommands& menu() { return *window->menus().file; }
    // Takes the first eight menu lines and keeps entries 6 and 7, the two save items, in the form
    // the cases compare.
    Lines SaveStates() {
        Lines lines = MenuLines(menu(), 8);
        return {lines[6], lines[7]};
    }
};

TEST_F(FileCommandsTest, SaveItemsFollowTheSelectedNodeEachTimeTheMenuDropsDown) {
    struct Case {
        const char* key;
        Lines states;
    };
    const Case cases[] = {
        {"x.xarc", {"6 &Save As...", "7 Save All Files... (off)"}},
        {"Intro\\Intro.xarc", {"6 &Save As...", "7 Save All Files..."}},
        {"Lost\\Lost.xarc", {"6 &Save As... (off)", "7 Save All Files... (off)"}},
        {"Intro\\xarc\\", {"6 &Save As... (off)", "7 Save All Files..."}},
        {"Intro\\Intro.xarc|data.bin", {"6 &Save As...", "7 Save All Files... (off)"}},
    };
    for (const Case& c : cases) {
        Select(c.key);
        // The states are only recomputed when the menu is about to show, so each case emits the
        // signal after selecting.
        emit menu().menu()->aboutToShow();
        EXPECT_EQ(SaveStates(), c.states) << c.key;
    }
}

TEST_F(FileCommandsTest, SaveAsActsOnTheSelectedNode) {
    Select("Intro\\Intro.xarc|unlisted.txt");
    menu().Item(FileCommands::kSaveAs)->trigger();
    EXPECT_EQ(services.ProposedNames(), (Lines{"unlisted.txt"}));
}

TEST_F(FileCommandsTest, EitherViewModeOpensTheGameAnewWithTheMarksSwapped) {
    const std::string kIntro = "Intro\\Intro.xarc";
    // One choice, shown as radio items.
    QActionGroup* modes = menu().Item(FileCommands::kFileMode)->actionGroup();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes, menu().Item(FileCommands::kScriptMode)->actionGroup());
    EXPECT_TRUE(modes->isExclusive());

    menu().Item(FileCommands::kScriptMode)->trigger();
    EXPECT_EQ(MenuLines(menu(), 4)[2], "2 File Mode");
    EXPECT_EQ(MenuLines(menu(), 4)[3], "3 Script Mode [x]");
    EXPECT_FALSE(window->browser().fileMode());
    // Intro was expanded by the fixture, so a pending-load tag means the tree was built again
    // rather than left as it was.
    EXPECT_EQ(Item(kIntro).tag(), kPendingLoad);

    Expand(kIntro);
    menu().Item(FileCommands::kScriptMode)->trigger();  // already checked: still rebuilt
    EXPECT_EQ(MenuLines(menu(), 4)[3], "3 Script Mode [x]");
    EXPECT_EQ(Item(kIntro).tag(), kPendingLoad);

    menu().Item(FileCommands::kFileMode)->trigger();
    EXPECT_EQ(MenuLines(menu(), 4)[2], "2 File Mode [x]");
    EXPECT_TRUE(window->browser().fileMode());
}

TEST_F(FileCommandsTest, ResetGameRebuildsTheTree) {
    menu().Item(FileCommands::kResetGame)->trigger();
    EXPECT_EQ(Item("Intro\\Intro.xarc").tag(), kPendingLoad);
    EXPECT_EQ(window->browser().loadedTopFolder(), nullptr);
}

TEST_F(FileCommandsTest, ExitUnloadsTheWindowAndSavesTheSettings) {
    menu().Item(FileCommands::kExit)->trigger();
    EXPECT_TRUE(window->closed());
    // File mode is on again after the last trigger in the earlier test, and here it is stored as
    // the string "True" under the viewer's key.
    EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, "Software\\Tamsor\\Orvane Viewer", "FileMode"),
              "True");
}

}  // namespace
}  // namespace orvane
