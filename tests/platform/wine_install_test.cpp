// Finding an install folder that a program recorded inside Wine prefixes.
#include "platform/wine_install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testkit/game_dir.h"
#include "testkit/wine_prefix.h"

namespace orvane {
namespace {

// The key and value where the install folder is recorded, and the archive whose presence confirms
// the folder.
const std::string kKey = "Software\\Brandovar\\Velkin";
const WineInstallQuery kQuery{kKey, "Root", "x.xarc"};

class WineInstallTest : public ::testing::Test {
protected:
    // A prefix (without hives) whose C: drive has the game folder, holding the root archive
    // unless told otherwise.
    std::string Prefix(const std::string& name, const char* gameFolder = "Games/Orvane",
                       bool withArchive = true) {
        // The archive is written as X.XARC while the query names x.xarc, so finding it depends on
        // matching that ignores letter case.
        const std::string path = dir_.path() + name;
        testkit::MakeWinePrefix(path);
        std::filesystem::create_directories(path + "/drive_c/" + gameFolder);
        if (withArchive) testkit::WriteFile(path + "/drive_c/" + gameFolder + "/X.XARC", "root");
        return path;
    }
    // The form expected in found->folder: the canonical prefix path, its C: drive folder, and a
    // trailing slash.
    std::string GameFolder(const std::string& prefix, const char* folder = "Games/Orvane") {
        return std::filesystem::canonical(prefix).string() + "/drive_c/" + folder + "/";
    }

    testkit::GameDir dir_;
};

TEST_F(WineInstallTest, TakesTheUserHiveFirstThenTheMachineHiveAndItsWow64View) {
    struct Case {
        const char* name;
        std::string userBody, systemBody;
        const char* hive;
    };
    // The user hive wins over the machine hive, a lower-case Windows path still maps to the
    // folder, the machine hive's Wow6432Node view is searched as well, and a user value naming no
    // folder gives way to the machine's.
    const std::vector<Case> cases = {
        {"user", testkit::WineRootKey(kKey, "C:\\Games\\Orvane"),
         testkit::WineRootKey(kKey, "C:\\Elsewhere"), "user.reg"},
        {"machine", "", testkit::WineRootKey(kKey, "c:\\games\\orvane"), "system.reg"},
        {"wow64", testkit::WineRootKey("Software\\Other", "C:\\Elsewhere"),
         testkit::WineRootKey("Software\\Wow6432Node\\Brandovar\\Velkin", "C:\\Games\\Orvane"),
         "system.reg"},
        // A user value that names no folder gives way to the machine's.
        {"user-missing", testkit::WineRootKey(kKey, "C:\\Gone"),
         testkit::WineRootKey(kKey, "C:\\Games\\Orvane"), "system.reg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = Prefix(c.name);
        testkit::WriteWineHive(prefix, "user.reg", c.userBody);
        testkit::WriteWineHive(prefix, "system.reg", c.systemBody);
        // Each prefix comes with a label that reappears in the notes.
        auto found = FindWineInstall({{prefix, "Wine"}}, kQuery);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->folder, GameFolder(prefix));
        EXPECT_EQ(found->hive, c.hive);
        EXPECT_EQ(found->prefix.path, prefix);
    }
}

// The first prefix whose value maps to a folder holding the root archive wins; damaged and
// foreign files are passed over, and the notes say what was passed over and why.
TEST_F(WineInstallTest, PassesOverPrefixesThatDoNotLeadToTheGame) {
    // Prefixes passed over: no value, a value naming a folder without the archive, files that are
    // not Wine hives, and a dword value; the damaged one keeps its readable second Root line.
    const std::string noValue = Prefix("no-value");
    testkit::WriteWineHive(noValue, "user.reg", testkit::WineRootKey("Software\\Other", "C:\\"));
    const std::string noArchive = Prefix("no-archive", "Games/Empty", false);
    testkit::WriteWineHive(noArchive, "user.reg", testkit::WineRootKey(kKey, "C:\\Games\\Empty"));
    const std::string foreign = Prefix("foreign");
    testkit::WriteFile(foreign + "/user.reg", "REGEDIT4\n[Software\\Brandovar\\Velkin]\n");
    testkit::WriteFile(foreign + "/system.reg", std::string("\0\xFF\x13garbage", 10));
    const std::string number = Prefix("number");
    testkit::WriteWineHive(number, "user.reg",
                           "[Software\\\\Brandovar\\\\Velkin]\n\"Root\"=dword:00000001\n");
    const std::string damaged = Prefix("damaged", "Orvane");
    testkit::WriteWineHive(damaged, "user.reg",
                           "[Software\\\\Brandovar\\\\Velkin]\n\"Root\"=\"C:\\\\Orv\n"
                           "\"Root\"=str(2):\"C:\\\\Orvane\"\n");
    const std::string later = Prefix("later");
    testkit::WriteWineHive(later, "user.reg", testkit::WineRootKey(kKey, "C:\\Games\\Orvane"));

    // Passing a vector asks for notes; one is added for each thing passed over, in prefix order,
    // so one prefix can add several.
    std::vector<std::string> notes;
    auto found = FindWineInstall({{noValue, "Wine"},
                                  {noArchive, "Lutris"},
                                  {foreign, "Bottles"},
                                  {number, "Wine"},
                                  {damaged, "Steam"},
                                  {later, "Steam"}},
                                 kQuery, &notes);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->prefix.path, damaged);
    // The Windows path comes from the str(2) line, since the unterminated line before it is
    // skipped.
    EXPECT_EQ(found->windowsPath, "C:\\Orvane");
    EXPECT_EQ(found->folder, GameFolder(damaged, "Orvane"));
    // No note names the later prefix: the search stops at the first prefix that leads to the game.
    const std::vector<std::string> expected = {
        noValue + " (Wine): no value Root under " + kKey,
        noArchive + " (Lutris): user.reg [" + kKey + "] Root = C:\\Games\\Empty: " +
            GameFolder(noArchive, "Games/Empty") + " holds no x.xarc",
        foreign + " (Bottles): user.reg: not a Wine registry file",
        foreign + " (Bottles): system.reg: not a Wine registry file",
        foreign + " (Bottles): no value Root under " + kKey,
        number + " (Wine): user.reg [" + kKey + "] Root is not a string",
        damaged + " (Steam): user.reg: damaged line 7 skipped",
    };
    EXPECT_EQ(notes, expected);

    // When no prefix leads to the game, or none is given, nothing is found.
    EXPECT_FALSE(FindWineInstall({{noValue, "Wine"}, {noArchive, "Wine"}}, kQuery));
    EXPECT_FALSE(FindWineInstall({}, kQuery));
}

}  // namespace
}  // namespace orvane
