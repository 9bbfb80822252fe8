/*
 * Drives the Options and Help menus of a demo window and checks what they do through the fake
 * services. It covers the messages for the game path, the font dialog's effect on the text pane,
 * and opening the readme, with the status text when that fails. It also reads the labels of the
 * About and Bink dialogs. These dialogs are not shown: the help menu's showModal hook is replaced
 * so their labels can be read instead.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <filesystem>

#include "app/commands/help_commands.h"
#include "app/commands/options_commands.h"
#include "app/demo_window.h"
#include "app/menu_text.h"
#include "app/panes/content_panes.h"
#include "app/panes/info_dialogs.h"
#include "app/panes/status_area.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace orvane {
namespace {

using apptest::Lines;

class OptionsHelpTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    // Triggers the action at the given index as if it were chosen from the menu; the index
    // constants come from the commands classes.
    void Choose(CommandMenu& menu, int index) { menu.Item(index)->trigger(); }
    // The texts of a dialog's labels, by object name, as the Help menu shows it.
    std::map<QString, QString> ShownLabels(int item) {
        std::map<QString, QString> labels;
        // The hook runs inside Choose, before labels is returned, so capturing labels by reference
        // is enough. The "caption" entry holds the window title, beside the labels keyed by object
        // name.
        window->menus().help->showModal = [&labels](QDialog& dialog) {
            labels["caption"] = dialog.windowTitle();
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                labels[label->objectName()] = label->text();
            }
        };
        Choose(*window->menus().help, item);
        return labels;
    }
};

TEST_F(OptionsHelpTest, GamePathNamesTheInstallFolderOrSaysTheGameIsNotInstalled) {
    // The window's own location gives the first message. cdOnly, built on a default GameLocation,
    // gives the second, and MessageLines returns both in that order.
    Choose(*window->menus().options, OptionsCommands::kGamePath);
    GameLocation fromCd;
    OptionsCommands cdOnly(window->context(), fromCd, services);
    Choose(cdOnly, OptionsCommands::kGamePath);
    // The second line says where the folder came from; these locations were made by hand.
    EXPECT_EQ(
        services.MessageLines(),
        (Lines{"Orvane Viewer: Orvane Path is " + game.path() + "\r\nThe game was found nowhere.",
               "Orvane Viewer: Orvane is not installed.\r\nThe game was found nowhere."}));
}

TEST_F(OptionsHelpTest, FontDialogChangesTheTextPaneOnlyWhenConfirmed) {
    QPlainTextEdit* text = window->panes()->textPane();
    const QFont before = text->font();
    // An empty answer counts as a cancel, so the pane keeps its font.
    services.fontAnswers.push_back({});  // cancelled
    Choose(*window->menus().options, OptionsCommands::kFont);
    EXPECT_EQ(text->font(), before);

    FontChoice chosen;
    chosen.name = "DejaVu Sans";
    chosen.size = 12.5;
    chosen.weight = 700;
    chosen.italic = true;
    // The colour value's lowest byte is taken as red: 0x0000FF becomes QColor(255, 0, 0) below.
    services.fontAnswers.push_back({true, chosen, 0x0000FFu});  // red
    Choose(*window->menus().options, OptionsCommands::kFont);
    EXPECT_EQ(text->font().pointSizeF(), 12.5);
    EXPECT_TRUE(text->font().bold());
    EXPECT_TRUE(text->font().italic());
    EXPECT_EQ(text->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(window->context().textStyle().font.name, "DejaVu Sans");
}

TEST_F(OptionsHelpTest, ContentsOpensTheReadmeInTheProgramFolderWhenItIsThere) {
    const std::string readme = ProgramFolder() + "readme.txt";
    ASSERT_TRUE(std::filesystem::is_regular_file(readme));  // written at load
    Choose(*window->menus().help, HelpCommands::kContents);
    // The readme is removed between the two choices, so only the first choice opens it. That
    // leaves one path in opened, and the second choice sets the Not there status.
    std::filesystem::remove(readme);
    Choose(*window->menus().help, HelpCommands::kContents);
    EXPECT_EQ(services.opened, (Lines{readme}));
    EXPECT_EQ(window->status()->text(), QString::fromStdString("Not there: " + readme));
}

// What the desktop cannot open is said in the status bar, as for videos, not left to silence.
TEST_F(OptionsHelpTest, ContentsSaysSoWhenTheDesktopCannotOpenTheReadme) {
    const std::string readme = ProgramFolder() + "readme.txt";
    services.desktopHasApplications = false;
    Choose(*window->menus().help, HelpCommands::kContents);
    EXPECT_EQ(window->status()->text(),
              QString::fromStdString("No application is set up for text files (" + readme + ")"));
    services.desktopHasApplications = true;
    services.shellSucceeds = false;
    Choose(*window->menus().help, HelpCommands::kContents);
    EXPECT_EQ(window->status()->text(),
              QString::fromStdString("The desktop could not open " + readme));
    // Both failures are reported only in the status bar; no message box is raised.
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(OptionsHelpTest, AboutShowsTitleVersionAndTheReadmeLink) {
    auto labels = ShownLabels(HelpCommands::kAbout);
    EXPECT_EQ(labels["caption"], "About Orvane Viewer");
    EXPECT_EQ(labels["lblTitle"], "Orvane Viewer");
    EXPECT_TRUE(
        QRegularExpression("^Version \\d+\\.\\d+\\.\\d+\\n").match(labels["lblVersion"]).hasMatch())
        << labels["lblVersion"].toStdString();
    EXPECT_EQ(labels["lblDescription0"], "File viewer and extractor for the game Orvane");
    EXPECT_TRUE(labels["lblDescription6"].contains("readme.txt"));

    AboutDialog about(services, window.get());
    auto* link = about.findChild<QLabel*>("lblDescription6");
    // Activating the link label opens the readme, while the empty link from the plain-text label
    // opens nothing, so opened holds a single path.
    emit link->linkActivated(link->text());
    emit about.findChild<QLabel*>("lblDescription1")->linkActivated("");  // plain text
    EXPECT_EQ(services.opened, (Lines{ProgramFolder() + "readme.txt"}));
}

TEST_F(OptionsHelpTest, BinkSaysWhetherTheVideoPlayerIsInstalled) {
    EXPECT_EQ(info::BinkStatusText(true), "Bink Video is installed.");
    EXPECT_EQ(info::BinkStatusText(false), "Bink Video is not installed.");
    // With a value stored under Bink.Document, the dialog's first Bink label reports the player as
    // installed.
    WriteStoredString(kHKeyClassesRoot, "Bink.Document", "", "Bink Video");
    auto labels = ShownLabels(HelpCommands::kBinkAndSmacker);
    EXPECT_EQ(labels["caption"], "Bink and Smacker");
    EXPECT_EQ(labels["lblBink0"], "Bink Video is installed.");
}

}  // namespace
}  // namespace orvane
