#include <gtest/gtest.h>

#include "entry_names.h"

namespace orvane::mount {
namespace {

TEST(FolderNames, LaterEntriesOfANameAreNumberedBeforeTheExtension) {
    FolderNames names;
    EXPECT_EQ(names.Claim("Intro.txt", false), "Intro.txt");
    EXPECT_EQ(names.Claim("Intro.txt", false), "Intro (2).txt");
    EXPECT_EQ(names.Claim("Intro.txt", false), "Intro (3).txt");
    // A name that a numbered one took is numbered on.
    EXPECT_EQ(names.Claim("Intro (2).txt", false), "Intro (2) (2).txt");
    EXPECT_EQ(names.Claim("Intro", false), "Intro");
    EXPECT_EQ(names.Claim("Intro", false), "Intro (2)");
    // A folder's whole name is its stem; a leading dot starts no extension.
    EXPECT_EQ(names.Claim("walls.tm", true), "walls.tm");
    EXPECT_EQ(names.Claim("walls.tm", true), "walls.tm (2)");
    EXPECT_EQ(names.Claim(".hidden", false), ".hidden");
    EXPECT_EQ(names.Claim(".hidden", false), ".hidden (2)");
}

TEST(FolderNames, LongNamesAreCutToFitAtACharacterBoundary) {
    FolderNames names;
    // "é" takes two bytes; 200 of them are 400 bytes.
    std::string stem;
    for (int i = 0; i < 200; ++i) stem += "\xC3\xA9";
    const std::string first = names.Claim(stem + ".wav", false);
    const std::string second = names.Claim(stem + ".wav", false);
    for (const std::string& name : {first, second}) {
        EXPECT_LE(name.size(), kMaxNameBytes);
        EXPECT_EQ(name.substr(name.size() - 4), ".wav");
        EXPECT_EQ(name.rfind('\xC3') % 2, 0u) << "a character was cut in two";
    }
    EXPECT_EQ(second.substr(second.size() - 8), " (2).wav");
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace orvane::mount
