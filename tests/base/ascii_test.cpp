// The ASCII helpers that keys, member tags, the settings store and the dumps share.
#include "base/ascii.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/member_tag.h"

namespace orvane {
namespace {

// The bytes above 0x7F and the signs just outside A to Z and a to z ('@', '[', '`', '{') must come
// out unchanged. Strings of unequal length never match, even when one begins the other.
TEST(Ascii, FoldingTouchesOnlyTheAsciiCapitals) {
    EXPECT_EQ(ascii::Lowered("AZaz@[`{09 \xC9\xE9"), "azaz@[`{09 \xC9\xE9");
    EXPECT_TRUE(ascii::EqualIgnoringCase("Static\\STATIC.xarc", "static\\static.XARC"));
    EXPECT_FALSE(ascii::EqualIgnoringCase("\xC9", "\xE9"));
    EXPECT_FALSE(ascii::EqualIgnoringCase("ab", "abc"));
}

// Only the digits at the very start count: "x12" gives 0, "12 34" stops at the space and gives 12,
// and a number past the largest 64-bit value is clamped to UINT64_MAX instead of wrapping.
TEST(Ascii, LeadingDecimalsStopAtTheFirstOtherCharacterAndSaturate) {
    struct Case {
        std::string text;
        std::uint64_t value;
    };
    for (const Case& c :
         {Case{"", 0}, Case{"x12", 0}, Case{"12 34", 12}, Case{"007", 7},
          Case{"18446744073709551615", UINT64_MAX}, Case{"99999999999999999999999", UINT64_MAX}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ascii::LeadingDecimal(c.text), c.value);
    }
}

// One to eight hex digits of either case are accepted and nothing else. An empty string, a ninth
// digit, a non-hex letter, a leading space or a "0x" prefix each give nullopt.
TEST(Ascii, HexValuesTakeOneToEightDigitsAndNothingElse) {
    struct Case {
        std::string text;
        std::optional<std::uint32_t> value;
    };
    for (const Case& c :
         {Case{"0", 0u}, Case{"2", 2u}, Case{"fFfFfFfF", 0xFFFFFFFFu}, Case{"0000002a", 42u},
          Case{"", std::nullopt}, Case{"123456789", std::nullopt}, Case{"12g", std::nullopt},
          Case{" 1", std::nullopt}, Case{"0x1", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ascii::HexValue(c.text), c.value);
    }
}

// A byte is always written as two digits, in upper case unless lower is asked for. HexNumber pads
// up to the width it is given but never cuts a number down, so 0xFFFF at width 2 keeps all four
// digits.
TEST(Ascii, HexDigitsAreWrittenInTheAskedCaseAndWidth) {
    std::string out;
    ascii::AppendHexByte(out, 0xAB);
    ascii::AppendHexByte(out, 0x0C, ascii::HexCase::Lower);
    EXPECT_EQ(out, "AB0c");
    EXPECT_EQ(ascii::HexNumber(0x4, 2), "04");
    EXPECT_EQ(ascii::HexNumber(0x1A, 2), "1A");
    EXPECT_EQ(ascii::HexNumber(0xFFFF, 2), "FFFF");
}

// 123456789012 and 42 make 15 characters plus the closing NUL. The expected string therefore gives
// its length of 16, because a plain literal would end at the NUL.
TEST(MemberTag, ReadsBackWhatItWrites) {
    std::string tag = MemberTag(123456789012ull, 42);
    EXPECT_EQ(tag, std::string("123456789012 42\0", 16));
    EXPECT_EQ(TagOffset(tag), 123456789012ull);
    EXPECT_EQ(TagLength(tag), 42u);
    EXPECT_EQ(TagLength("17"), 0u);  // no length field
}

// A tag is digits, exactly one space, digits and then a NUL, and anything may follow the NUL.
// Doubled spaces, empty fields, a trailing space, letters or a missing NUL all make it plain text.
TEST(MemberTag, IsToldFromTextsAndRecordData) {
    using namespace std::string_literals;
    const std::vector<std::pair<std::string, bool>> cases = {
        {"12 34\0"s, true},
        {"0 0\0"s, true},
        {"12 34\0Spoken caption"s, true},  // a sound's caption after the NUL
        {"12 34"s, false},                 // a text that reads like one
        {"\0"s, false},                    // the pending-load marker
        {""s, false},
        {"12  34\0"s, false},
        {" 34\0"s, false},
        {"12 \0"s, false},
        {"x12 34\0"s, false},
        {"12 3x4\0"s, false},
        {"12 34 \0"s, false},
        {"101586 34\0"s, true},
        {"The story begins.\0"s, false},
    };
    for (const auto& [tag, isMember] : cases) EXPECT_EQ(IsMemberTag(tag), isMember) << tag;
}

}  // namespace
}  // namespace orvane
