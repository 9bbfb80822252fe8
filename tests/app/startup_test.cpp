/*
 * Checks how LocateGame finds the game before any window opens. It can find it from a stored
 * install folder, from a root archive in the current folder that it then copies into the program
 * folder, or from a Wine prefix under the home folder. Failing all of these, it asks for the CD in
 * a box that repeats until cancelled. Each test builds its own environment with ScopedEnvironment
 * and a FakePlatformServices that records boxes instead of showing them, so the found location and
 * the shown messages can be compared directly.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/viewer_window.h"
#include "gamedata/game_files.h"
#include "gamedata/game_search.h"
#include "platform/file_match.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "testkit/archives.h"
#include "testkit/demo_game.h"
#include "testkit/fake_platform.h"
#include "testkit/game_dir.h"
#include "testkit/scoped_env.h"
#include "testkit/wine_prefix.h"

namespace orvane {
namespace {

using testkit::FakePlatformServices;

// The exact text MessageLines gives for the first prompt, caption first, with the "\r\n" breaks
// the box keeps.
constexpr const char* kNotInstalledBox =
    "Orvane Viewer: Orvane is not installed.\r\nTo View the game content from the CD's,\r\n"
    "insert CD 4 and press 'OK'";

TEST(Startup, InstallFolderFromTheStoreGetsItsSeparator) {
    testkit::ScopedEnvironment env;
    // The stored folder has no trailing slash, and LocateGame is expected to add one.
    WriteStoredString(kHKeyCurrentUser, "Software\\Brandovar\\Velkin", "Root", "/games/orvane");
    FakePlatformServices services;
    GameLocation location;
    ASSERT_TRUE(LocateGame(location, services, GameSearch{}));
    EXPECT_EQ(location.installFolder, "/games/orvane/");
    // A folder taken from the store leaves localRootFolder empty, so no root archive is copied.
    EXPECT_EQ(location.localRootFolder, "");
    EXPECT_TRUE(services.messages.empty());
}

TEST(Startup, RootArchiveInTheCurrentFolderIsCopiedAndUsedFromThen) {
    testkit::ScopedEnvironment env;
    std::string archive = testkit::BuildRootArchive({{1, 0, "Intro"}});
    testkit::WriteFile(env.currentFolder() + "x.xarc", archive);
    FakePlatformServices services;
    GameLocation location;
    ASSERT_TRUE(LocateGame(location, services, GameSearch{}));
    // localRootFolder set to the program folder marks that the copy made there is the one in use.
    EXPECT_EQ(location.localRootFolder, ProgramFolder());
    EXPECT_TRUE(FileExists(ProgramFolder() + "x.xarc"));

    // The copy serves even when the file it was made from has gone.
    std::filesystem::remove(env.currentFolder() + "x.xarc");
    // A fresh GameLocation, so the second lookup can only succeed through the copy left in the
    // program folder.
    GameLocation again;
    ASSERT_TRUE(LocateGame(again, services, GameSearch{}));
    EXPECT_EQ(LocateGameFile(again, "x.xarc").value_or(""), ProgramFolder() + "x.xarc");
}

TEST(Startup, AsksForTheCdUntilCancelled) {
    testkit::ScopedEnvironment env;
    FakePlatformServices services;
    // Each Ok makes LocateGame ask again, and the Cancel ends the loop with a false result after
    // three boxes.
    services.messageAnswers = {MessageResult::Ok, MessageResult::Ok, MessageResult::Cancel};
    GameLocation location;
    EXPECT_FALSE(LocateGame(location, services, GameSearch{}));
    ASSERT_EQ(services.messages.size(), 3u);
    EXPECT_EQ(services.MessageLines()[0], kNotInstalledBox);
    EXPECT_EQ(services.messages[0].buttons, MessageButtons::OkCancel);
}

// A new user with the game installed under Wine: no settings file, no argument. The game is
// found in the prefix, read in place (nothing is copied), and opens with its folders available.
TEST(Startup, FindsTheGameInstalledInAWinePrefixWithoutSettings) {
    // Two prefix places under the home folder are tried, each in its own environment built inside
    // the loop.
    for (const char* prefix : {".wine", ".steam/steam/steamapps/compatdata/404/pfx"}) {
        SCOPED_TRACE(prefix);
        testkit::ScopedEnvironment env;
        const std::string path = env.homeFolder() + prefix;
        testkit::MakeWinePrefix(path);
        // The hive maps the game key to a Windows-style path, and the expected install folder is
        // that path under the prefix's drive_c.
        testkit::WriteWineHive(path, "user.reg",
                               testkit::WineRootKey(kGameRegistryKey, "C:\\Games\\Orvane"));
        testkit::WriteDemoGame(path + "/drive_c/Games/Orvane");

        FakePlatformServices services;
        GameLocation location;
        ASSERT_TRUE(LocateGame(location, services, GameSearch{}));
        EXPECT_TRUE(services.messages.empty());
        EXPECT_EQ(location.origin.source, GameSource::WinePrefix);
        // canonical resolves any links in the temporary home path, and "/" is appended as for
        // every install folder.
        EXPECT_EQ(location.installFolder,
                  std::filesystem::canonical(path + "/drive_c/Games/Orvane").string() + "/");
        // No root archive appears in the program folder, because the prefix copy is read in place.
        EXPECT_FALSE(std::filesystem::exists(ProgramFolder() + "x.xarc"));

        ViewerWindow window(services, location);
        window.browser().OpenGame();
        Node* root = window.tree().Find("x.xarc");
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->child(), nullptr);
        // grey would mark a folder whose archive was not found.
        EXPECT_FALSE(root->child()->grey());  // the "Static" folder is there
        EXPECT_TRUE(services.messages.empty());
    }
}

}  // namespace
}  // namespace orvane
