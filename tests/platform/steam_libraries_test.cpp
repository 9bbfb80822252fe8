// Steam's library list and the installations it is kept in.
#include "platform/steam_libraries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testkit/game_dir.h"

namespace orvane {
namespace {

using Folders = std::vector<std::string>;

// The current form lists each library as a numbered block with a path entry; the apps block and
// the comment, braces and path included, add nothing, and escaped quotes and backslashes are
// unescaped.
TEST(ParseLibraryFolders, ReadsBothFormsAndStopsAtDamage) {
    const std::string current =
        "\"libraryfolders\"\n"
        "{\n"
        "\t\"0\"\n\t{\n"
        "\t\t\"path\"\t\t\"/home/u/.local/share/Steam\"\n"
        "\t\t\"label\"\t\t\"\"\n"
        "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"123\"\n\t\t}\n"
        "\t}\n"
        "\t// a comment { \"path\" \"/not/this\" }\n"
        "\t\"1\"\n\t{\n"
        "\t\t\"path\"\t\t\"/mnt/Games \\\"Two\\\"\\\\Library\"\n"
        "\t}\n"
        "}\n";
    EXPECT_EQ(ParseLibraryFolders(current),
              (Folders{"/home/u/.local/share/Steam", "/mnt/Games \"Two\"\\Library"}));

    const std::string older =
        "\"LibraryFolders\"\n{\n"
        "\t\"TimeNextStatsReport\"\t\t\"1690000000\"\n"
        "\t\"ContentStatsID\"\t\t\"-123\"\n"
        "\t\"1\"\t\t\"/media/disk/SteamLibrary\"\n"
        "}\n";
    // In the older form a numbered entry maps straight to a path, and other entries are not
    // libraries.
    EXPECT_EQ(ParseLibraryFolders(older), (Folders{"/media/disk/SteamLibrary"}));

    const std::string damaged =
        "\"libraryfolders\" { \"0\" { \"path\" \"/first\" } \"1\" { \"path\" \"/unterminated";
    // An unterminated string ends the reading; libraries read before it are kept.
    EXPECT_EQ(ParseLibraryFolders(damaged), (Folders{"/first"}));
    // Unbalanced braces, open or closed, yield no libraries.
    EXPECT_EQ(ParseLibraryFolders(std::string(100000, '{')), Folders{});
    EXPECT_EQ(ParseLibraryFolders("}}}} \"path\" \"/x\""), Folders{});
}

// ~/.steam/steam is a link to the installation under .local/share; the result names it once, by
// the link's path, then the extra library, and drops the listed library that does not exist.
TEST(FindSteamLibraries, CountsLinkedInstallationsOnceAndAddsTheirLibraries) {
    testkit::GameDir home;
    const std::string steam = home.MakeDir(".local/share/Steam");
    const std::string extra = home.MakeDir("mnt/SteamLibrary");
    home.MakeDir(".steam");
    std::filesystem::create_directory_symlink(steam, home.path() + ".steam/steam");
    home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
               "\"libraryfolders\" { \"0\" { \"path\" \"" + steam + "\" } \"1\" { \"path\" \"" +
                   extra + "\" } \"2\" { \"path\" \"/no/such/library\" } }");
    EXPECT_EQ(FindSteamLibraries(home.path(), home.path() + ".local/share"),
              (Folders{home.path() + ".steam/steam", extra}));
}

}  // namespace
}  // namespace orvane
