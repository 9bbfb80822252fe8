// Matching a path to files ignoring letter case, with wildcards in the last name.
#include "platform/file_match.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testkit/game_dir.h"

namespace orvane {
namespace {

using testkit::GameDir;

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

}  // namespace
}  // namespace orvane
