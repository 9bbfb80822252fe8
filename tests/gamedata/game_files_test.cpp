// Finding the game's files: LocateGameFile, its error naming the path looked for, and
// CheckNodeFile.
#include "gamedata/game_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/game_error.h"
#include "gamedata/node_tree.h"
#include "testkit/game_dir.h"
#include "testkit/scoped_env.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using testkit::GameDir;

// An install folder and two CD roots, each a temporary folder.
struct ThreePlaces {
    GameDir install, cdD, cdE;
    GameLocation Location() const { return {install.path(), {cdD.path(), cdE.path()}, ""}; }
};

// The path found; "" when the file was not found.
std::string Found(const GameLocation& location, std::string_view key) {
    return LocateGameFile(location, key).value_or("");
}

TEST(LocateGameFile, TriesTheInstallFolderThenEachCdInOrder) {
    struct Case {
        bool inInstall, onD, onE;
        int expected;  // 0 install, 1 D, 2 E, -1 none
    };
    const std::vector<Case> cases = {
        {true, true, true, 0},  {false, true, true, 1},    {false, false, true, 2},
        {true, false, true, 0}, {false, false, false, -1},
    };
    for (const Case& c : cases) {
        ThreePlaces places;
        const GameDir* dirs[] = {&places.install, &places.cdD, &places.cdE};
        bool present[] = {c.inInstall, c.onD, c.onE};
        for (int i = 0; i < 3; ++i) {
            if (present[i]) dirs[i]->Write("Intro/Intro.xarc", "archive");
        }
        std::string expected = c.expected < 0 ? "" : dirs[c.expected]->path() + "Intro/Intro.xarc";
        // A member key is looked for by its archive path only.
        for (const char* key : {"Intro\\Intro.xarc", "Intro\\Intro.xarc|a.txt|b"}) {
            SCOPED_TRACE(std::string(key) + " case " + std::to_string(&c - cases.data()));
            EXPECT_EQ(std::filesystem::path(Found(places.Location(), key)).lexically_normal(),
                      std::filesystem::path(expected).lexically_normal());
        }
    }
}

TEST(LocateGameFile, MatchesEveryNameIgnoringCaseAndReadsBackslashesAsSeparators) {
    ThreePlaces places;
    std::string file = places.cdE.Write("Sub/1a/04/04.xarc", "x");
    places.install.Write("Other/File.TXT", "x");
    GameLocation location = places.Location();
    EXPECT_EQ(Found(location, "sub\\1A\\04\\04.XARC|04.xrc"), file);
    EXPECT_EQ(Found(location, "Sub/1a/04/04.xarc"), file);
    EXPECT_EQ(Found(location, "other\\file.txt"), places.install.path() + "Other/File.TXT");
    EXPECT_EQ(Found(location, "Sub\\1a\\04"), "");  // a folder is not a file
    EXPECT_EQ(Found(location, ""), "");
    EXPECT_EQ(Found(location, "|member"), "");
}

TEST(LocateGameFile, PrefersTheExactNameWhenSeveralDifferOnlyInCase) {
    GameDir dir;
    dir.Write("a/Sound.iss", "upper");
    dir.Write("a/sound.iss", "lower");
    GameLocation location{dir.path(), {}, ""};
    EXPECT_EQ(Found(location, "a\\sound.iss"), dir.path() + "a/sound.iss");
    EXPECT_EQ(Found(location, "a\\Sound.iss"), dir.path() + "a/Sound.iss");
}

// Keys name files below the game's folders: a resource tree cannot reach other files with a
// ".." step or a rooted name.
TEST(LocateGameFile, NeverLeavesTheGameFolders) {
    GameDir dir;
    dir.Write("secret.txt", "outside");
    dir.Write("Game/Intro/Intro.xarc", "inside");
    dir.Write("Cd/Intro/xarc/ok.iss", "inside");
    GameLocation location{dir.path() + "Game/", {dir.path() + "Cd"}, ""};
    std::string rooted = dir.path() + "secret.txt";
    std::replace(rooted.begin(), rooted.end(), '/', '\\');
    for (const std::string& key :
         {"..\\secret.txt"s, "Intro\\..\\..\\secret.txt"s, "Intro\\xarc\\..\\..\\..\\secret.txt|m"s,
          "../secret.txt"s, rooted, "/" + dir.path() + "secret.txt"}) {
        EXPECT_EQ(Found(location, key), "") << key;
    }
    GameLocation current{"", {}, ""};
    EXPECT_EQ(Found(current, rooted), "");
    EXPECT_EQ(Found(current, dir.path() + "secret.txt"), "");
    // Names that merely contain dots are ordinary names.
    dir.Write("Game/Intro/a..b...", "x");
    EXPECT_NE(Found(location, "Intro\\a..b..."), "");
    EXPECT_NE(Found(location, "Intro\\.\\Intro.xarc"), "");
}

TEST(LocateGameFile, NeverFindsHiddenFiles) {
    ThreePlaces places;
    places.install.Write("Intro/xarc/.hidden.iss", "x");
    places.cdD.Write("Intro/xarc/.hidden.iss", "x");
    EXPECT_EQ(Found(places.Location(), "Intro\\xarc\\.hidden.iss"), "");
}

TEST(LocateGameFile, WithoutAnInstallFolderTriesTheCurrentFolder) {
    testkit::ScopedEnvironment env;
    testkit::WriteFile(env.currentFolder() + "x.xarc", "root");
    testkit::WriteFile(env.currentFolder() + "Static/Static.xarc", "static");
    GameLocation location;
    EXPECT_EQ(std::filesystem::absolute(Found(location, "x.xarc")),
              std::filesystem::path(env.currentFolder() + "x.xarc"));
    EXPECT_FALSE(Found(location, "static\\STATIC.xarc").empty());
}

// With a local copy of the root archive, "x.xarc" (exactly that name) is looked for only there;
// everything else still on the CDs.
TEST(LocateGameFile, LocalRootFolderServesTheRootArchiveAlone) {
    ThreePlaces places;
    GameDir program;
    places.cdD.Write("x.xarc", "cd root");
    places.cdD.Write("Intro/Intro.xarc", "cd intro");
    GameLocation location{"", {places.cdD.path()}, program.path()};

    EXPECT_EQ(Found(location, "x.xarc"), "");  // the local copy has gone: no CD
    std::string local = program.Write("x.xarc", "copy");
    EXPECT_EQ(Found(location, "x.xarc"), local);
    EXPECT_EQ(Found(location, "Intro\\Intro.xarc"), places.cdD.path() + "Intro/Intro.xarc");
    // Another spelling of the name is not the root archive's exact name.
    EXPECT_EQ(Found(location, "X.XARC"), places.cdD.path() + "x.xarc");
}

// A file that is not there is an answer, not a fault: "File not found" naming where it was
// looked for first, which the boxes that report it show.
TEST(LocateGameFile, AMissingFileIsFileNotFoundNamingThePathLookedFor) {
    ThreePlaces places;
    GameDir program;
    struct Case {
        GameLocation location;
        std::string key;
        std::string lookedFor;
    };
    const std::vector<Case> cases = {
        {places.Location(), "Intro\\Gone.xarc|m.txt", places.install.path() + "Intro/Gone.xarc"},
        {places.Location(), "..\\secret.txt", places.install.path() + "../secret.txt"},
        {{"", {places.cdD.path()}, program.path()}, "x.xarc", program.path() + "x.xarc"},
    };
    for (const Case& c : cases) {
        Result<std::string> found = LocateGameFile(c.location, c.key);
        ASSERT_FALSE(found.has_value()) << c.key;
        EXPECT_EQ(found.error().number(), kFileNotFound) << c.key;
        EXPECT_EQ(found.error().description(), "File not found: " + c.lookedFor) << c.key;
    }
}

TEST(CheckNodeFile, GreysOnlyNodesWhoseFileIsMissing) {
    GameDir dir;
    dir.Write("Intro/Intro.xarc", "x");
    GameLocation location{dir.path(), {}, ""};
    NodeTree tree;
    Node* present = tree.Add(nullptr, Relation::Child, "Intro\\Intro.xarc", "Intro");
    Node* member = tree.Add(present, Relation::Child, "Intro\\Intro.xarc|gone.txt", "m");
    Node* missing = tree.Add(nullptr, Relation::Child, "Lost\\Lost.xarc", "Lost");
    EXPECT_TRUE(CheckNodeFile(tree, location, present));
    EXPECT_TRUE(CheckNodeFile(tree, location, member));  // only the archive is looked for
    EXPECT_FALSE(CheckNodeFile(tree, location, missing));
    EXPECT_FALSE(present->grey());
    EXPECT_FALSE(member->grey());
    EXPECT_TRUE(missing->grey());
}

}  // namespace
}  // namespace orvane
