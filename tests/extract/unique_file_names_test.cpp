/*
 * Checks that UniqueFileNames hands out each asked name at most once, giving a repeat the first
 * free " (n)" before the last extension, or after the whole name for a folder. Each test claims
 * names in order on one instance, and what Claim returns depends on every name claimed before it.
 */
#include "extract/unique_file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// Traced from the last case: "r (3).wav" is taken first, so the third and fourth "r.wav" skip it
// and get "r (4).wav" and "r (5).wav".
TEST(UniqueFileNames, EachNameIsGivenOutOnceLaterOnesNumberedBeforeTheExtension) {
    struct Case {
        const char* what;
        std::vector<std::string> asked;
        std::vector<std::string> given;
    };
    const std::vector<Case> cases = {
        {"the same caption", {"r.wav", "r.wav", "r.wav"}, {"r.wav", "r (2).wav", "r (3).wav"}},
        {"names compare as exact bytes",
         {"R.wav", "r.wav", "r.WAV", "r.wav"},
         {"R.wav", "r.wav", "r.WAV", "r (2).wav"}},
        {"a leading dot belongs to the name",
         {".hidden", ".hidden", ".a.txt", ".a.txt"},
         {".hidden", ".hidden (2)", ".a.txt", ".a (2).txt"}},
        {"no extension", {"readme", "readme"}, {"readme", "readme (2)"}},
        {"the number goes before the last extension only",
         {"a.tar.gz", "a.tar.gz"},
         {"a.tar.gz", "a.tar (2).gz"}},
        {"a caption that looks numbered keeps its name, and others skip it",
         {"r (2).wav", "r.wav", "r.wav", "r (2).wav"},
         {"r (2).wav", "r.wav", "r (3).wav", "r (2) (2).wav"}},
        {"a numbered name taken first is skipped, the next free one given",
         {"r (3).wav", "r.wav", "r.wav", "r.wav", "r.wav"},
         {"r (3).wav", "r.wav", "r (2).wav", "r (4).wav", "r (5).wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh instance for each case, so names claimed in one case never collide with
        // another's.
        UniqueFileNames names;
        std::vector<std::string> given;
        for (const std::string& name : c.asked) given.push_back(names.Claim(name));
        EXPECT_EQ(given, c.given);
    }
}

TEST(UniqueFileNames, AFolderNameIsNumberedWhole) {
    UniqueFileNames names;
    EXPECT_EQ(names.Claim("walls.tm", NameShape::Folder), "walls.tm");
    // In the Folder shape ".tm" is not split off as an extension, so the number goes after the
    // whole name.
    EXPECT_EQ(names.Claim("walls.tm", NameShape::Folder), "walls.tm (2)");
    // A file of the same name is a name already given out.
    EXPECT_EQ(names.Claim("walls.tm"), "walls (2).tm");
    EXPECT_EQ(names.Claim("walls.tm"), "walls (3).tm");
}

TEST(UniqueFileNames, ThousandsOfOneNameGetConsecutiveNumbers) {
    UniqueFileNames names;
    EXPECT_EQ(names.Claim("r.wav"), "r.wav");
    for (int k = 2; k <= 8000; ++k) {
        ASSERT_EQ(names.Claim("r.wav"), "r (" + std::to_string(k) + ").wav");
    }
    // "r (8000).wav" is already given out, so it gets its own " (2)" instead of moving on to 8001.
    EXPECT_EQ(names.Claim("r (8000).wav"), "r (8000) (2).wav");
}

}  // namespace
}  // namespace orvane
