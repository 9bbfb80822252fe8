/*
 * Checks the window's command menus as the demo window builds them. Each menu's items, shortcuts,
 * check marks and enabled states are read through MenuLines. The tests also check which three
 * menus the menu bar holds, and that a shared option keeps the marks of its items in two menus in
 * step with the option stored in the window's context.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

#include "app/commands/file_commands.h"
#include "app/commands/help_commands.h"
#include "app/commands/options_commands.h"
#include "app/commands/picture_commands.h"
#include "app/commands/player_commands.h"
#include "app/commands/status_commands.h"
#include "app/commands/tree_commands.h"
#include "app/demo_window.h"
#include "app/menu_text.h"

namespace orvane {
namespace {

using apptest::Lines;
using apptest::MenuLines;

// Each test gets a fresh demo window from the protected base; the fixture adds nothing of its own.
class MenusTest : public ::testing::Test, protected apptest::DemoWindow {};

TEST_F(MenusTest, EveryMenuStartsWithItsItemsShortcutsAndStates) {
    WindowMenus& m = window->menus();
    // The counts passed to MenuLines match each expected list, so an extra item past the end would
    // go unseen. File Mode and Play Stereo Files start checked, and Open and Save All Files start
    // disabled.
    EXPECT_EQ(MenuLines(*m.file, 13),
              (Lines{"0 &Reset Game", "1 -", "2 File Mode [x]", "3 Script Mode", "4 -",
                     "5 &Open... (off)", "6 &Save As...", "7 Save All Files... (off)", "8 -",
                     "9 &Find... Ctrl+F", "10 Find &Again F3", "11 -", "12 E&xit"}));
    EXPECT_EQ(MenuLines(*m.options, 4),
              (Lines{"0 &Font...", "1 Orvane Path", "2 Play &Stereo Files [x]", "3 &Autoplay"}));
    EXPECT_EQ(MenuLines(*m.help, 4),
              (Lines{"0 &Contents", "1 &Bink and Smacker...", "2 -", "3 &About..."}));
    // Indices 4 and 5 both read "-", which stands for a separator as well as for an index with no
    // item.
    EXPECT_EQ(MenuLines(*m.tree, 7),
              (Lines{"0 &Open", "1 Open &Folder", "2 &Save As...", "3 Save All Files... (off)",
                     "4 -", "5 -", "6 P&roperties..."}));
    EXPECT_EQ(
        MenuLines(*m.picture, 10),
        (Lines{"0 &Auto Size", "1 -", "2 &Save As...", "3 &Copy Ctrl+C", "4 -", "5 P&roperties...",
               "6 -", "7 Zoom &In Ctrl++", "8 Zoom &Out Ctrl+-", "9 &Natural Size Ctrl+0"}));
    EXPECT_EQ(MenuLines(*m.player, 6), (Lines{"0 &Play", "1 -", "2 &Auto Play", "3 &Save As...",
                                              "4 -", "5 P&roperties..."}));
    EXPECT_EQ(MenuLines(*m.status, 1), (Lines{"0 &Copy"}));
}

TEST_F(MenusTest, OnlyFileOptionsAndHelpAreInTheMenuBar) {
    QStringList titles;
    for (QAction* menu : window->menuBar()->actions()) titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Options", "&Help"}));
    EXPECT_EQ(window->menus().file->menu()->objectName(), "mnuFile");
    EXPECT_EQ(window->menus().status->menu()->objectName(), "mnuStatus");
}

// Each pair of marks moves together, whichever item is chosen.
TEST_F(MenusTest, AutoplayAndAutoPlayCarryOneMark) {
    WindowMenus& m = window->menus();
    // Starting from unchecked, one trigger of the player item turns the option on, and both marks
    // follow; the options item then turns it off again.
    m.player->Item(PlayerCommands::kAutoPlay)->trigger();
    EXPECT_TRUE(m.options->Item(OptionsCommands::kAutoplay)->isChecked());
    EXPECT_TRUE(m.player->Item(PlayerCommands::kAutoPlay)->isChecked());
    EXPECT_TRUE(window->context().options().autoplay);
    m.options->Item(OptionsCommands::kAutoplay)->trigger();
    EXPECT_FALSE(m.player->Item(PlayerCommands::kAutoPlay)->isChecked());
    EXPECT_FALSE(window->context().options().autoplay);

    // Play Stereo Files starts checked, so a single trigger clears both the option and its mark.
    m.options->Item(OptionsCommands::kPlayStereoFiles)->trigger();
    EXPECT_FALSE(window->context().options().playStereoFiles);
    EXPECT_FALSE(m.options->Item(OptionsCommands::kPlayStereoFiles)->isChecked());
}

}  // namespace
}  // namespace orvane
