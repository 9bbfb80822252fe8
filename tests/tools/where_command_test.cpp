// orvane-tool where: the game's folder and where it came from, for a given desktop session.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <filesystem>
#include <string>

#include "testkit/archives.h"
#include "testkit/game_dir.h"
#include "testkit/wine_prefix.h"

namespace orvane {
namespace {

// Holds no standard error, since every check here is on the exit code and standard output.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs orvane-tool where in a session whose home, settings and data folders are inside dir.
ToolRun Where(const testkit::GameDir& dir, const QStringList& args) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The three folders are built inside dir, so the run never sees the real user's home, settings
    // or data.
    env.insert("HOME", QString::fromStdString(dir.path() + "home"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.path() + "config"));
    env.insert("XDG_DATA_HOME", QString::fromStdString(dir.path() + "data"));
    // Without WINEPREFIX, the prefix under the fake home is the one the tool finds.
    env.remove("WINEPREFIX");
    tool.setProcessEnvironment(env);
    // The run starts in an empty folder inside dir, not in the test runner's own folder.
    tool.setWorkingDirectory(QString::fromStdString(dir.MakeDir("current")));
    tool.start(ORVANE_TOOL, QStringList{"where"} + args);
    if (!tool.waitForFinished(60000)) ADD_FAILURE() << "orvane-tool did not finish";
    // Unlike RunTool, the exit status is not checked; the exit code is taken as QProcess reports
    // it.
    return {tool.exitCode(), tool.readAllStandardOutput().toStdString()};
}

TEST(WhereCommand, NamesThePrefixTheGameWasFoundInOrSaysWhereItLooked) {
    testkit::GameDir dir;
    const std::string prefix = dir.path() + "home/.wine";
    testkit::MakeWinePrefix(prefix);
    // The registry names C:\Orvane, which does not exist in the prefix yet, so the first run finds
    // no game.
    testkit::WriteWineHive(prefix, "user.reg",
                           testkit::WineRootKey("Software\\Brandovar\\Velkin", "C:\\Orvane"));

    // -v adds the prefixes looked at and why each one was turned down.
    ToolRun missing = Where(dir, {"-v"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out,
              "Orvane is not installed.\nThe game was found nowhere.\n"
              "Wine prefixes looked at:\n  " +
                  prefix +
                  " (Wine): user.reg [Software\\Brandovar\\Velkin] Root = "
                  "C:\\Orvane names no folder of the prefix\n");

    // Once a root archive exists there, the recorded folder counts as the game.
    testkit::WriteFile(prefix + "/drive_c/Orvane/x.xarc", testkit::BuildRootArchive({}));
    // canonical needs the folder to exist, which it now does; the tool reports this resolved path
    // with a trailing slash.
    const std::string folder =
        std::filesystem::canonical(prefix + "/drive_c/Orvane").string() + "/";
    ToolRun found = Where(dir, {});
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.out, "Orvane Path is " + folder +
                             "\nRecorded as C:\\Orvane in the Wine prefix " + prefix +
                             " (Wine, user.reg).\n");

    // --game takes the place of the registry, and the second line says so.
    EXPECT_EQ(Where(dir, {"--game", QString::fromStdString(folder)}).out,
              "Orvane Path is " + folder + "\nGiven on the command line for this run.\n");
    // An unknown option gives status 2.
    EXPECT_EQ(Where(dir, {"--bogus"}).exitCode, 2);
}

}  // namespace
}  // namespace orvane
