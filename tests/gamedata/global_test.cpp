// Game file location and the shared helpers: LocateGameFile, FileExists, FileExt, CheckNodeFile,
// IsStereo, ReplaceForbiddenCharacters, ReportError and ShellOpen.
#include "gamedata/global.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/game_error.h"
#include "gamedata/node_tree.h"
#include "testkit/bytes.h"
#include "testkit/fake_platform.h"
#include "testkit/game_dir.h"
#include "testkit/scoped_env.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using testkit::GameDir;

// An install folder and two CD roots, each a temporary folder.
struct ThreePlaces {
    // Location searches the install folder first, then the CDs in D, E order, with no local root
    // folder.
    GameDir install, cdD, cdE;
    GameLocation Location() const { return {install.path(), {cdD.path(), cdE.path()}, ""}; }
};

// Drops the last character, the separator that ends a folder path handed to the desktop:
// ".../Saved/" becomes ".../Saved".
std::string Trimmed(const std::string& folder) {
    return folder.substr(0, folder.size() - 1);
}

// Each case puts the archive in some of the three folders. The first folder in search order that
// holds it wins, and -1 means no folder has it.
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
        // Keys use backslashes but the expected path uses slashes, so both sides are compared
        // after lexically_normal.
        std::string expected = c.expected < 0 ? "" : dirs[c.expected]->path() + "Intro/Intro.xarc";
        // A member key is looked for by its archive path only.
        for (const char* key : {"Intro\\Intro.xarc", "Intro\\Intro.xarc|a.txt|b"}) {
            // The case index is the element's distance from the start of the vector.
            SCOPED_TRACE(std::string(key) + " case " + std::to_string(&c - cases.data()));
            EXPECT_EQ(
                std::filesystem::path(LocateGameFile(places.Location(), key)).lexically_normal(),
                std::filesystem::path(expected).lexically_normal());
        }
    }
}

// Each path component matches ignoring case, and slashes work as well as backslashes. A folder, an
// empty key and a key with nothing before the bar all find nothing.
TEST(LocateGameFile, MatchesEveryNameIgnoringCaseAndReadsBackslashesAsSeparators) {
    ThreePlaces places;
    std::string file = places.cdE.Write("Sub/1a/04/04.xarc", "x");
    places.install.Write("Other/File.TXT", "x");
    GameLocation location = places.Location();
    EXPECT_EQ(LocateGameFile(location, "sub\\1A\\04\\04.XARC|04.xrc"), file);
    EXPECT_EQ(LocateGameFile(location, "Sub/1a/04/04.xarc"), file);
    EXPECT_EQ(LocateGameFile(location, "other\\file.txt"),
              places.install.path() + "Other/File.TXT");
    EXPECT_EQ(LocateGameFile(location, "Sub\\1a\\04"), "");  // a folder is not a file
    EXPECT_EQ(LocateGameFile(location, ""), "");
    EXPECT_EQ(LocateGameFile(location, "|member"), "");
}

// Two names that differ only in case can exist side by side on a case-sensitive file system; the
// one spelled exactly like the key is chosen.
TEST(LocateGameFile, PrefersTheExactNameWhenSeveralDifferOnlyInCase) {
    GameDir dir;
    dir.Write("a/Sound.iss", "upper");
    dir.Write("a/sound.iss", "lower");
    GameLocation location{dir.path(), {}, ""};
    EXPECT_EQ(LocateGameFile(location, "a\\sound.iss"), dir.path() + "a/sound.iss");
    EXPECT_EQ(LocateGameFile(location, "a\\Sound.iss"), dir.path() + "a/Sound.iss");
}

// Keys name files below the game's folders: a resource tree cannot reach other files with a
// ".." step or a rooted name.
TEST(LocateGameFile, NeverLeavesTheGameFolders) {
    GameDir dir;
    dir.Write("secret.txt", "outside");
    dir.Write("Game/Intro/Intro.xarc", "inside");
    dir.Write("Cd/Intro/xarc/ok.iss", "inside");
    GameLocation location{dir.path() + "Game/", {dir.path() + "Cd"}, ""};
    // The same outside file, written as an absolute key with backslashes.
    std::string rooted = dir.path() + "secret.txt";
    std::replace(rooted.begin(), rooted.end(), '/', '\\');
    for (const std::string& key :
         {"..\\secret.txt"s, "Intro\\..\\..\\secret.txt"s, "Intro\\xarc\\..\\..\\..\\secret.txt|m"s,
          "../secret.txt"s, rooted, "/" + dir.path() + "secret.txt"}) {
        EXPECT_EQ(LocateGameFile(location, key), "") << key;
    }
    // With no folders set the search runs from the current folder, and absolute keys are still
    // refused.
    GameLocation current{"", {}, ""};
    EXPECT_EQ(LocateGameFile(current, rooted), "");
    EXPECT_EQ(LocateGameFile(current, dir.path() + "secret.txt"), "");
    // Names that merely contain dots are ordinary names.
    dir.Write("Game/Intro/a..b...", "x");
    // Only a component that is exactly .. is a parent step: a..b... is a plain name, and a lone .
    // component is accepted.
    EXPECT_NE(LocateGameFile(location, "Intro\\a..b..."), "");
    EXPECT_NE(LocateGameFile(location, "Intro\\.\\Intro.xarc"), "");
}

// A dot-prefixed file is skipped in every folder, even when two of the folders hold it.
TEST(LocateGameFile, NeverFindsHiddenFiles) {
    ThreePlaces places;
    places.install.Write("Intro/xarc/.hidden.iss", "x");
    places.cdD.Write("Intro/xarc/.hidden.iss", "x");
    EXPECT_EQ(LocateGameFile(places.Location(), "Intro\\xarc\\.hidden.iss"), "");
}

TEST(LocateGameFile, WithoutAnInstallFolderTriesTheCurrentFolder) {
    testkit::ScopedEnvironment env;
    testkit::WriteFile(env.currentFolder() + "x.xarc", "root");
    testkit::WriteFile(env.currentFolder() + "Static/Static.xarc", "static");
    // A default location searches the current folder, and the result may be relative, so it is
    // made absolute before comparing.
    GameLocation location;
    EXPECT_EQ(std::filesystem::absolute(LocateGameFile(location, "x.xarc")),
              std::filesystem::path(env.currentFolder() + "x.xarc"));
    EXPECT_FALSE(LocateGameFile(location, "static\\STATIC.xarc").empty());
}

// With a local copy of the root archive, "x.xarc" (exactly that name) is looked for only there;
// everything else still on the CDs.
TEST(LocateGameFile, LocalRootFolderServesTheRootArchiveAlone) {
    ThreePlaces places;
    GameDir program;
    places.cdD.Write("x.xarc", "cd root");
    places.cdD.Write("Intro/Intro.xarc", "cd intro");
    GameLocation location{"", {places.cdD.path()}, program.path()};

    // With a local root folder set, x.xarc is looked for there alone; the CD copy is ignored while
    // the local one is missing.
    EXPECT_EQ(LocateGameFile(location, "x.xarc"), "");  // the local copy has gone: no CD
    std::string local = program.Write("x.xarc", "copy");
    EXPECT_EQ(LocateGameFile(location, "x.xarc"), local);
    EXPECT_EQ(LocateGameFile(location, "Intro\\Intro.xarc"),
              places.cdD.path() + "Intro/Intro.xarc");
    // Another spelling of the name is not the root archive's exact name.
    EXPECT_EQ(LocateGameFile(location, "X.XARC"), places.cdD.path() + "x.xarc");
}

// A trailing separator asks for a folder that holds a visible regular file. The * and ? wildcards
// match one name ignoring case, and ? stands for exactly one character, so a?.txt misses abc.txt.
// A path that names a folder without the separator never matches.
TEST(FileExists, MatchesRegularVisibleFilesPatternsAndFoldersHoldingFiles) {
    GameDir dir;
    dir.Write("Game/Intro/Intro.xarc", "x");
    dir.Write("Game/Intro/abc.txt", "x");
    dir.Write("Game/Hidden/.only", "x");
    dir.MakeDir("Game/Empty");
    dir.MakeDir("Game/Intro/Sub");
    const std::string p = dir.path();
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {p + "Game/Intro/Intro.xarc", true},
        {p + "game\\INTRO\\intro.XARC", true},
        {p + "Game/Intro/Missing.xarc", false},
        {p + "Game/Missing/Intro.xarc", false},
        {p + "Game/Intro", false},  // a folder never matches by itself
        {p + "Game/Intro/Sub", false},
        {p + "Game/Intro/", true},  // a folder that holds a file
        {p + "Game\\Intro\\", true},
        {p + "game/intro/", true},
        {p + "Game/Empty/", false},
        {p + "Game/Hidden/", false},  // hidden files do not count
        {p + "Game/Hidden/.only", false},
        {p + "Game/Intro/*.xarc", true},
        {p + "Game/Intro/*.XARC", true},
        {p + "Game/Intro/a?c.txt", true},
        {p + "Game/Intro/a?.txt", false},
        {p + "Game/Intro/*.wav", false},
        {p + "Game/Hidden/*", false},
        {p + "Game/Empty/*", false},
        {p + "Game/Intro/Intro.xarc/", false},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(FileExists(path), expected) << path;
}

// The extension is whatever follows the last dot of the whole key, separators included, so
// dir.d\file gives d\file. With no dot the whole text comes back lowered, and a trailing dot gives
// "".
TEST(FileExt, IsTheLowerCasedTextAfterTheLastDot) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Static\\Static.xarc|Static.xrc", "xrc"},
        {"x.xarc", "xarc"},
        {"scene.XMG", "xmg"},
        {"README", "readme"},
        {"name.", ""},
        {"", ""},
        {"a.b.TM", "tm"},
        {"Intro\\Intro.xarc", "xarc"},
        {"dir.d\\file", "d\\file"},
        {"Caf\xC9.ISS", "iss"},
        {"CAF\xC9", "caf\xC9"},  // only ASCII letters change
    };
    for (const auto& [name, ext] : cases) EXPECT_EQ(FileExt(name), ext) << name;
}

// The nine are the double quote, backslash, slash, colon, asterisk, question mark, less-than,
// greater-than and bar. Single quotes and bytes above ASCII pass through unchanged.
TEST(ReplaceForbiddenCharacters, ReplacesEachOfTheNineWithADash) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\"b\\c/d:e*f?g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
        {"Scene 1: the gate|x", "Scene 1- the gate-x"},
        {"plain name.txt", "plain name.txt"},
        {"::", "--"},
        {"Caf\xE9 'quoted'", "Caf\xE9 'quoted'"},
        {"", ""},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(ReplaceForbiddenCharacters(name), safe) << name;
}

// CheckNodeFile returns whether the node's file was found and greys the node only when it was not.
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

// The stereo probe reads the second space-separated item after the header's first NUL.
TEST(IsStereo, ReadsTheChannelFieldAfterTheNul) {
    struct Case {
        std::string header;
        bool stereo;
    };
    // Worked case: in "a\0b\0 9 1 z" the text after the first NUL splits into b\0, 9, 1 and z. The
    // second item is 9, so the sound is mono. A channel field of 01 or 1x does not count as 1.
    const std::vector<Case> cases = {
        {"Sound name\0 88200 1 1 1 0 0 "s, true},
        {"Sound name\0 88200 0 1 1 0 0 "s, false},
        {"A 2048 name\0 8178 1 0 1 0 0 4096 "s, true},
        {"A 2048 name\0 8178 01 0 1 0 0 4096 "s, false},  // not exactly "1"
        {"A 2048 name\0 8178 1x 0 "s, false},
        {"x 1 y", true},           // without a NUL every byte counts
        {"a\0b\0 9 1 z"s, false},  // the second NUL is an ordinary character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.header));
        GameDir dir;
        // As a loose file, and as a member 7 bytes into an archive.
        dir.Write("Intro/xarc/s.iss", c.header + std::string(120, '\x55'));
        dir.Write("Intro/Intro.xarc", "1234567" + c.header + std::string(120, '\x55'));
        GameLocation location{dir.path(), {}, ""};
        NodeTree tree;
        Node* loose = tree.Add(nullptr, Relation::Child, "Intro\\xarc\\s.iss", "s");
        Node* member = tree.Add(nullptr, Relation::Child, "Intro\\Intro.xarc|s.isn", "s");
        tree.SetTag(member, "7 200\0"s);
        // Both probes must agree, which shows the member is read from its tag offset.
        EXPECT_EQ(IsStereo(location, *loose), c.stereo);
        EXPECT_EQ(IsStereo(location, *member), c.stereo);
    }
}

// A missing file answers false. A file too short to hold the field, an empty file and a member tag
// past the end of the file each throw GameError.
TEST(IsStereo, IsFalseForAMissingFileAndAnErrorForAHeaderWithoutTheField) {
    GameDir dir;
    dir.Write("a/short.iss", "Sound name\0 88200"s);
    dir.Write("a/empty.iss", "");
    GameLocation location{dir.path(), {}, ""};
    NodeTree tree;
    Node* missing = tree.Add(nullptr, Relation::Child, "a\\gone.iss", "gone");
    EXPECT_FALSE(IsStereo(location, *missing));
    for (const char* key : {"a\\short.iss", "a\\empty.iss"}) {
        Node* node = tree.Add(nullptr, Relation::Child, key, "s");
        EXPECT_THROW(IsStereo(location, *node), GameError) << key;
    }
    // A member tag that points past the end of the file.
    Node* past = tree.Add(nullptr, Relation::Child, "a\\short.iss|m", "m");
    tree.SetTag(past, "5000 10\0"s);
    EXPECT_THROW(IsStereo(location, *past), GameError);
}

// ReportError is called inside the catch block and reads the error in flight. Its text is the
// description followed by the number in brackets, and its title is "Error: " plus the operation,
// with a critical icon and one OK button.
TEST(ReportError, ShowsTheErrorInACriticalBoxTitledWithTheOperation) {
    struct Case {
        std::function<void()> raise;
        std::string text;
    };
    const std::vector<Case> cases = {
        {[] { throw FileNotFoundError(); }, "File not found (53)"},
        {[] { throw GameError(kDuplicateKey, "Key is not unique in collection"); },
         "Key is not unique in collection (35602)"},
        {[] { throw InvalidArgumentError(); }, "Invalid procedure call or argument (5)"},
    };
    for (const Case& c : cases) {
        testkit::FakePlatformServices services;
        try {
            c.raise();
        } catch (...) {
            ReportError(services, "OpenXrc");
        }
        ASSERT_EQ(services.messages.size(), 1u);
        const MessageRequest& box = services.messages[0];
        EXPECT_EQ(box.title, "Error: OpenXrc");
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, MessageIcon::Critical);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_EQ(services.pendingEventRuns, 1);  // the window repaints before the box
    }
}

// Success is a value above 32, as with the Windows ShellExecute call. A missing file, an empty
// folder or an empty path gives 0 and is never handed over, so only two paths are recorded.
TEST(ShellOpen, HandsExistingFilesAndFoldersToTheDesktopAndNothingElse) {
    GameDir dir;
    dir.Write("Saved/Out.wav", "x");
    dir.MakeDir("Empty");
    testkit::FakePlatformServices services;

    EXPECT_GT(ShellOpen(services, dir.path() + "saved\\out.WAV"), 32);
    EXPECT_GT(ShellOpen(services, dir.path() + "Saved/"), 32);
    EXPECT_EQ(ShellOpen(services, dir.path() + "Missing.wav"), 0);
    EXPECT_EQ(ShellOpen(services, dir.path() + "Empty/"), 0);
    EXPECT_EQ(ShellOpen(services, ""), 0);
    ASSERT_EQ(services.opened.size(), 2u);
    EXPECT_EQ(services.opened[0], dir.path() + "Saved/Out.wav");  // the real name on disk
    EXPECT_EQ(Trimmed(services.opened[1]), dir.path() + "Saved");

    // When the desktop call fails, the result falls between 1 and 32.
    services.shellSucceeds = false;
    int result = ShellOpen(services, dir.path() + "Saved/Out.wav");
    EXPECT_GT(result, 0);
    EXPECT_LE(result, 32);
}

// A game in the current folder gives relative paths; the desktop takes those for web addresses.
TEST(ShellOpen, HandsOverAbsolutePaths) {
    testkit::ScopedEnvironment env;  // a fresh current folder
    testkit::WriteFile(env.currentFolder() + "Intro/xarc/cut.bbb", "video");
    testkit::FakePlatformServices services;
    // Relative paths resolve against the current folder and reach the desktop as absolute paths,
    // using the folder's case on disk and a trailing slash.
    EXPECT_GT(ShellOpen(services, "Intro/xarc/cut.bbb"), 32);
    EXPECT_GT(ShellOpen(services, "Intro\\XARC\\"), 32);
    EXPECT_EQ(services.opened, (std::vector<std::string>{env.currentFolder() + "Intro/xarc/cut.bbb",
                                                         env.currentFolder() + "Intro/xarc/"}));
}

// A folder named in another letter case opens as the folder that exists.
TEST(ShellOpen, OpensAFolderUnderItsNameOnDisk) {
    GameDir dir;
    dir.Write("Saved/Sub/Out.wav", "x");
    testkit::FakePlatformServices services;
    EXPECT_GT(ShellOpen(services, dir.path() + "SAVED\\sub\\"), 32);
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(services.opened[0]).lexically_normal(),
              std::filesystem::path(dir.path() + "Saved/Sub/").lexically_normal());
}

}  // namespace
}  // namespace orvane
