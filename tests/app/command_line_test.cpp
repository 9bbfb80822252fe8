// The viewer's command line: a game folder for this run, script mode, help, version, mistakes.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "testkit/game_dir.h"

namespace orvane {
namespace {

// Two real folders: game holds an X.XARC member so that --game accepts it, and empty holds
// nothing, so that --game rejects it. The version is set here so that the --version rows can
// predict the whole line.
TEST(ViewerArguments, RunWithAGameFolderOrScriptModeAndEndOtherwise) {
    testkit::GameDir game;
    game.Write("X.XARC", "");
    testkit::GameDir empty;
    const QString folder = QString::fromStdString(game.path());
    QCoreApplication::setApplicationVersion("1.2.3");

    // One row per command line: whether the viewer goes on to run, its exit code, the game folder
    // and script mode it takes, and how the message must begin.
    struct Case {
        QStringList arguments;
        bool run;
        int exitCode;
        std::string gameFolder;
        bool scriptMode;
        std::string messageStart;
    };
    // Exit code 2 marks a mistake on the command line, while help and version end the program with
    // 0. The folder row appended with "X.XARC" shows that game.path() ends in a separator, and the
    // /usr/bin row shows that messages name the program by its base name.
    const std::vector<Case> cases = {
        {{"orvane-viewer"}, true, 0, "", false, ""},
        {{"orvane-viewer", "--script"}, true, 0, "", true, ""},
        {{"orvane-viewer", "--game", folder}, true, 0, game.path(), false, ""},
        {{"orvane-viewer", "--game=" + folder, "--script"}, true, 0, game.path(), true, ""},
        {{"orvane-viewer", "--version"},
         false,
         0,
         "",
         false,
         QCoreApplication::applicationName().toStdString() + " 1.2.3\n"},
        {{"orvane-viewer", "--help"}, false, 0, "", false, "Usage: "},
        // Without a window system Qt's own options stay in the list: help still answers.
        {{"orvane-viewer", "-style", "Fusion", "--version"},
         false,
         0,
         "",
         false,
         QCoreApplication::applicationName().toStdString() + " 1.2.3\n"},
        {{"orvane-viewer", "-h"}, false, 0, "", false, "Usage: "},
        {{"/usr/bin/orvane-viewer", "--game", QString::fromStdString(empty.path())},
         false,
         2,
         "",
         false,
         "orvane-viewer: " + empty.path() + " holds no x.xarc\n"},
        {{"orvane-viewer", "--game", folder + "X.XARC"},
         false,
         2,
         "",
         false,
         "orvane-viewer: " + game.path() + "X.XARC is not a folder\n"},
        {{"orvane-viewer", "--game"},
         false,
         2,
         "",
         false,
         "orvane-viewer: Missing value after '--game'.\n"},
        {{"orvane-viewer", "--frobnicate"},
         false,
         2,
         "",
         false,
         "orvane-viewer: Unknown option 'frobnicate'.\n"},
        {{"orvane-viewer", "game-folder"},
         false,
         2,
         "",
         false,
         "orvane-viewer: unexpected argument game-folder\nTry 'orvane-viewer --help'.\n"},
    };
    // The trace labels each failure with its joined arguments, since many rows share the same
    // expectations.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ViewerArguments parsed = ParseViewerArguments(c.arguments);
        EXPECT_EQ(parsed.run, c.run);
        EXPECT_EQ(parsed.exitCode, c.exitCode);
        EXPECT_EQ(parsed.gameFolder, c.gameFolder);
        EXPECT_EQ(parsed.scriptMode, c.scriptMode);
        // Only the start of the message is compared, so the wording of help and errors can grow; a
        // row with no expected start must leave the message empty.
        EXPECT_EQ(parsed.message.substr(0, c.messageStart.size()), c.messageStart);
        if (c.messageStart.empty()) {
            EXPECT_EQ(parsed.message, "");
        }
    }
}

// AsksOnlyForText takes argc and argv as main receives them and says whether they only ask for
// help or version text. In these rows -v counts even after --game, while --versions, which is not
// an exact option name, does not.
TEST(ViewerArguments, HelpAndVersionNeedNoWindowSystem) {
    const std::vector<std::pair<std::vector<const char*>, bool>> cases = {
        {{"orvane-viewer"}, false},
        {{"orvane-viewer", "--game", "-v"}, true},
        {{"orvane-viewer", "-style", "Fusion", "--help"}, true},
        {{"orvane-viewer", "--help-all"}, true},
        {{"orvane-viewer", "--version"}, true},
        {{"orvane-viewer", "--script", "--versions"}, false},
    };
    // The failing row is named by its last argument.
    for (const auto& [arguments, textOnly] : cases) {
        EXPECT_EQ(AsksOnlyForText(static_cast<int>(arguments.size()), arguments.data()), textOnly)
            << arguments.back();
    }
}

// Each option, with the <DIR> placeholder for --game, must appear somewhere in the help text.
TEST(ViewerArguments, HelpNamesEveryOption) {
    const std::string help = ParseViewerArguments({"orvane-viewer", "--help"}).message;
    for (const char* option : {"--game <DIR>", "--script", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace orvane
