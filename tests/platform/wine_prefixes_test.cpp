// The Wine prefixes of a desktop session, in the order they are searched.
#include "platform/wine_prefixes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testkit/game_dir.h"
#include "testkit/wine_prefix.h"

namespace orvane {
namespace {

// Flattens each prefix to "owner path", so the whole ordered result compares in one EXPECT_EQ and
// a wrong order or owner shows up in the diff.
std::vector<std::string> Listed(const std::vector<WinePrefix>& prefixes) {
    std::vector<std::string> lines;
    for (const WinePrefix& prefix : prefixes) lines.push_back(prefix.owner + " " + prefix.path);
    return lines;
}

TEST(FindWinePrefixes, SearchesEveryKeeperInOrderAndCountsEachFolderOnce) {
    testkit::GameDir dir;
    const std::string home = dir.path() + "home";
    // Here a prefix is a folder made by MakeWinePrefix that also has a system.reg hive. The
    // "not-a-prefix" folder has only drive_c and the "4001" folder has no hive, and neither
    // appears in the result.
    auto prefix = [&](const std::string& relative) {
        testkit::MakeWinePrefix(home + "/" + relative);
        testkit::WriteWineHive(home + "/" + relative, "system.reg", "");
        return home + "/" + relative;
    };
    const std::string custom = prefix("custom");
    prefix(".wine");
    prefix("lutris-prefixes/b-game");
    // The prefix is given in quoted "~/..." form and is resolved against home. The second config
    // names custom, which is also the $WINEPREFIX entry, so custom is listed once, first, under
    // WINEPREFIX.
    dir.Write("home/.config/lutris/games/b-game-1.yml",
              "game:\n  exe: x.exe\n  prefix: '~/lutris-prefixes/b-game'\nwine:\n  version: 8\n");
    dir.Write("home/.local/share/lutris/games/a.yml", "game:\n  prefix: " + custom + "\n");
    prefix("Games/zeta");
    prefix("Games/alpha");
    dir.MakeDir("home/Games/not-a-prefix/drive_c");
    prefix(".local/share/bottles/bottles/Orvane");
    prefix(".var/app/com.usebottles.bottles/data/bottles/bottles/Flat");
    prefix(".PlayOnLinux/wineprefix/Orvane");
    prefix(".local/share/Steam/steamapps/compatdata/228980/pfx");
    prefix("SteamLibrary/steamapps/compatdata/4000/pfx");
    dir.MakeDir("home/SteamLibrary/steamapps/compatdata/4001/pfx");  // never started: no hive
    // The library list names a second library folder, and its compatdata prefixes follow those of
    // the default folder.
    dir.Write("home/.local/share/Steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\" { \"0\" { \"path\" \"" + home + "/SteamLibrary\" } }");

    // The fourth field is the $WINEPREFIX value, and it is left empty in the second search below.
    DesktopFolders folders{home, home + "/.local/share", home + "/.config", custom};
    // First comes $WINEPREFIX, then ~/.wine, then each owner in turn. Under one owner,
    // config-named prefixes come before those under ~/Games, which are sorted by name: alpha comes
    // before zeta, though zeta was made first.
    EXPECT_EQ(Listed(FindWinePrefixes(folders)),
              (std::vector<std::string>{
                  "WINEPREFIX " + custom,
                  "Wine " + home + "/.wine",
                  "Lutris " + home + "/lutris-prefixes/b-game",
                  "Lutris " + home + "/Games/alpha",
                  "Lutris " + home + "/Games/zeta",
                  "Bottles " + home + "/.local/share/bottles/bottles/Orvane",
                  "Bottles " + home + "/.var/app/com.usebottles.bottles/data/bottles/bottles/Flat",
                  "PlayOnLinux " + home + "/.PlayOnLinux/wineprefix/Orvane",
                  "Steam " + home + "/.local/share/Steam/steamapps/compatdata/228980/pfx",
                  "Steam " + home + "/SteamLibrary/steamapps/compatdata/4000/pfx",
              }));

    // Without $WINEPREFIX and without any keeper: nothing, and no failure.
    DesktopFolders empty{dir.path() + "nobody", dir.path() + "nobody/data",
                         dir.path() + "nobody/config", ""};
    // None of these folders exist, so the search simply finds nothing.
    EXPECT_TRUE(FindWinePrefixes(empty).empty());
}

// Each "prefix:" line gives one path, whatever its indent, and a line with an empty value is
// dropped. "wine_prefix:" does not match. Double quotes, trailing spaces and CR are stripped, and
// a leading "~", alone or before "/", becomes the home passed as the second argument.
TEST(ParseLutrisPrefixes, TakesEachPrefixLineWithHomeAndQuotes) {
    EXPECT_EQ(ParseLutrisPrefixes("game:\r\n  prefix: \"/a b\"\r\n"
                                  "  prefix: ~/games/x  \n"
                                  "  prefix:\n"
                                  "  wine_prefix: /not/this\n"
                                  "prefix: ~\n",
                                  "/home/u"),
              (std::vector<std::string>{"/a b", "/home/u/games/x", "/home/u"}));
}

}  // namespace
}  // namespace orvane
