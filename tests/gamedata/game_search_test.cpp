// Where the game is found at start-up, in which order, and what "Orvane Path" says about it.
#include "gamedata/game_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/registry.h"
#include "testkit/archives.h"
#include "testkit/game_dir.h"
#include "testkit/scoped_env.h"
#include "testkit/wine_prefix.h"

namespace orvane {
namespace {

// Resolves links and adds a trailing slash, the form in which the description names a folder found
// inside a Wine prefix.
std::string Canonical(const std::string& path) {
    return std::filesystem::canonical(path).string() + "/";
}

// Each Desk gives a case its own environment; root is a root archive that lists the single folder
// Intro.
struct Desk {
    testkit::ScopedEnvironment env;
    std::string home = env.homeFolder();
    std::string root = testkit::BuildRootArchive({{1, 0, "Intro"}});

    // Builds a prefix under the home folder whose registry records the game at C:\Games\Orvane, as
    // the expected descriptions show.
    void WinePrefix(const std::string& relative) {
        testkit::MakePrefixWithGame(home + relative, root);
    }
    void Store(const std::string& folder) {
        WriteStoredString(kHKeyCurrentUser, kGameRegistryKey, kGameRootValue, folder);
    }
};

struct Case {
    const char* name;
    std::function<void(Desk&)> arrange;
    GameSource source;
    std::function<std::string(const Desk&)> description;
};

// Cases follow the search order: each one puts a hit in one place, and every place searched before
// it is absent or holds no game.
TEST(FindGame, LooksInTheStoreThenWinePrefixesThenTheProgramFolderThenTheCurrentFolder) {
    const std::vector<Case> cases = {
        {"the store's value holds even where a prefix has the game",
         [](Desk& s) {
             // FindGame takes the stored value although nothing is written under /games/orvane,
             // and the description adds a trailing slash.
             s.Store("/games/orvane");
             s.WinePrefix(".wine");
         },
         GameSource::Store,
         [](const Desk&) {
             return "Orvane Path is /games/orvane/\r\nRecorded in the settings, " + RegistryPath() +
                    ".";
         }},
        {"the default prefix", [](Desk& s) { s.WinePrefix(".wine"); }, GameSource::WinePrefix,
         [](const Desk& s) {
             return "Orvane Path is " + Canonical(s.home + ".wine/drive_c/Games/Orvane") +
                    "\r\nRecorded as C:\\Games\\Orvane in the Wine prefix " + s.home +
                    ".wine (Wine, user.reg).";
         }},
        {"a Proton prefix of a Steam library",
         [](Desk& s) { s.WinePrefix(".local/share/Steam/steamapps/compatdata/99/pfx"); },
         GameSource::WinePrefix,
         [](const Desk& s) {
             const std::string pfx = s.home + ".local/share/Steam/steamapps/compatdata/99/pfx";
             return "Orvane Path is " + Canonical(pfx + "/drive_c/Games/Orvane") +
                    "\r\nRecorded as C:\\Games\\Orvane in the Wine prefix " + pfx +
                    " (Steam, user.reg).";
         }},
        {"the copy in the program folder",
         [](Desk& s) {
             // A prefix that does not hold the game is passed over, so the program folder's copy
             // is used.
             testkit::MakeWinePrefix(s.home + ".wine");  // a prefix without the game
             testkit::WriteFile(ProgramFolder() + "x.xarc", s.root);
         },
         GameSource::ProgramFolder,
         [](const Desk&) {
             return "Orvane is not installed.\r\nThe root archive is read from its copy in " +
                    ProgramFolder() + ", the other files from the current folder or a game CD.";
         }},
        {"the current folder",
         [](Desk& s) { testkit::WriteFile(s.env.currentFolder() + "X.XARC", s.root); },
         GameSource::CurrentFolder,
         [](const Desk& s) {
             return "Orvane is not installed.\r\nThe game is read from the current folder, " +
                    s.env.currentFolder() + ".";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Desk for each case keeps one case's files and settings out of the next.
        Desk desk;
        c.arrange(desk);
        GameLocation location;
        ASSERT_TRUE(FindGame(location, GameSearch{}));
        EXPECT_EQ(location.origin.source, c.source);
        EXPECT_EQ(DescribeGamePath(location), c.description(desk));
    }
}

TEST(FindGame, TakesAFolderGivenForThisRunOverEverythingAndStoresNothing) {
    Desk desk;
    desk.WinePrefix(".wine");
    testkit::GameDir game;
    game.Write("x.xarc", desk.root);
    GameSearch search;
    // The trailing ./ is dropped: installFolder and the description both show the plain folder
    // path.
    search.gameFolder = game.path() + "./";
    GameLocation location;
    ASSERT_TRUE(FindGame(location, search));
    EXPECT_EQ(location.installFolder, game.path());
    EXPECT_EQ(DescribeGamePath(location),
              "Orvane Path is " + game.path() + "\r\nGiven on the command line for this run.");
    EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, kGameRegistryKey, kGameRootValue), "");

    // A given folder without the root archive fails the search and the source stays CommandLine,
    // so the prefix that holds the game is not tried instead.
    search.gameFolder = desk.env.currentFolder();  // holds no root archive
    EXPECT_FALSE(FindGame(location, search));
    EXPECT_EQ(location.origin.source, GameSource::CommandLine);
}

TEST(FindGame, SaysWhereItLookedWhenTheGameIsNowhere) {
    Desk desk;
    // The prefix's registry names C:\Games\Orvane, but no such folder exists in the prefix. The
    // search therefore finds nothing and leaves exactly one note saying why.
    testkit::MakeWinePrefix(desk.home + ".wine");
    testkit::WriteWineHive(desk.home + ".wine", "user.reg",
                           testkit::WineRootKey(kGameRegistryKey, "C:\\Games\\Orvane"));
    std::vector<std::string> notes;
    GameSearch search;
    search.notes = &notes;
    GameLocation location;
    EXPECT_FALSE(FindGame(location, search));
    EXPECT_EQ(location.origin.source, GameSource::NotFound);
    EXPECT_EQ(location.installFolder, "");
    EXPECT_EQ(DescribeGamePath(location),
              "Orvane is not installed.\r\nThe game was found nowhere.");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], desk.home + ".wine (Wine): user.reg [" + kGameRegistryKey +
                            "] Root = C:\\Games\\Orvane names no folder of the prefix");
}

}  // namespace
}  // namespace orvane
