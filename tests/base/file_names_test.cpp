// The file-name rules: the extension of a name and the characters a file name cannot hold.
#include "base/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

// The result is what follows the last dot, lowered in ASCII only. A name with no dot is returned
// whole and lowered, and a dot in a folder name can still be the last one, as "dir.d\\file" shows.
TEST(ExtensionOf, IsTheLowerCasedTextAfterTheLastDot) {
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
    for (const auto& [name, ext] : cases) EXPECT_EQ(ExtensionOf(name), ext) << name;
}

// Each forbidden character becomes exactly one dash, so the length never changes. Spaces,
// apostrophes and bytes above 0x7F are kept.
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

}  // namespace
}  // namespace orvane
