#include "find/word_match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

TEST(WordMatch, FindsTheFirstOccurrenceExactlyOrIgnoringCase) {
    struct Case {
        std::string text;
        std::string word;
        bool matchCase;
        std::optional<std::size_t> at;
    };
    const std::vector<Case> cases = {
        {"Rain on the roof", "roof", true, 12},
        {"Rain on the roof", "ROOF", true, std::nullopt},
        {"Rain on the roof", "ROOF", false, 12},
        {"rain, RAIN", "Rain", false, 0},
        {"rain, RAIN", "RAIN", true, 6},
        {"abc", "", true, 0},
        {"", "", false, 0},
        {"ab", "abc", false, std::nullopt},
        {"xxab", "xab", false, 1},  // a false start does not hide a later match
        // Windows-1252 capitals: accented Latin-1 ones and its own Š, Œ, Ž and Ÿ.
        {"R\xC9GION", "r\xE9gion", false, 0},
        {"R\xC9GION", "r\xE9gion", true, std::nullopt},
        {"x\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", false, 1},
        {"\xDE\xC0", "\xFE\xE0", false, 0},
        // The multiplication and division signs are not a letter pair; nor are the bytes
        // 0x20 apart outside the letters.
        {"\xD7", "\xF7", false, std::nullopt},
        {"@[", "`{", false, std::nullopt},
        {std::string("a\0b", 3), std::string("\0B", 2), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.word + "\" in \"" + c.text + "\"");
        WordMatcher matcher(c.word, c.matchCase);
        EXPECT_EQ(matcher.Find(c.text), c.at);
        EXPECT_EQ(matcher.length(), c.word.size());
    }
}

}  // namespace
}  // namespace orvane
