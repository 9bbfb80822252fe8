/*
 * Checks that DecodeText and EncodeText map every single byte to one UTF-16 unit and back again.
 * The assigned part of the high control range must agree with the system's windows-1252 decoder.
 * The five unassigned bytes must keep their own numbers as code points. A string of all 256 bytes
 * must survive the round trip, while text the codec cannot hold is encoded as '?'.
 */
#include "base/text_codec.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <string>

namespace orvane {
namespace {

// The cast lets the values 128 to 255 fit into a char, so every byte value can be tested.
std::string Byte(int b) {
    return std::string(1, static_cast<char>(b));
}

TEST(TextCodec, DecodesTheWindowsCharactersOfTheHighControlRange) {
    const std::pair<int, char16_t> table[] = {
        {0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
        {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160},
        {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8E, 0x017D}, {0x91, 0x2018}, {0x92, 0x2019},
        {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
        {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153},
        {0x9E, 0x017E}, {0x9F, 0x0178},
    };
    // The platform's own decoder is an independent reference, and the test stops at once if the
    // platform has no such codec.
    QStringDecoder system("windows-1252");
    ASSERT_TRUE(system.isValid());
    for (const auto& [byte, expected] : table) {
        SCOPED_TRACE(byte);
        const QString decoded = DecodeText(Byte(byte));
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(decoded.at(0).unicode(), expected);
        EXPECT_EQ(QString(system.decode(QByteArray(1, static_cast<char>(byte)))), decoded)
            << "differs from the system's Windows-1252";
        EXPECT_EQ(EncodeText(decoded), Byte(byte));
    }
}

// The five bytes Windows-1252 leaves unassigned stay distinct: each becomes the C1 control of
// its own number and encodes back to itself, so no name loses a byte on the way to the screen.
TEST(TextCodec, KeepsTheFiveUnassignedBytesAsTheirOwnControls) {
    for (int byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        SCOPED_TRACE(byte);
        const QString decoded = DecodeText(Byte(byte));
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(decoded.at(0).unicode(), byte);
        EXPECT_EQ(EncodeText(decoded), Byte(byte));
    }
}

TEST(TextCodec, EveryByteSurvivesTheRoundTripAndOthersBecomeQuestionMarks) {
    std::string all;
    // The bytes are written in order, so each index equals its byte value and at(0xE9) looks at
    // exactly that byte.
    for (int b = 0; b < 256; ++b) all += Byte(b);
    const QString decoded = DecodeText(all);
    EXPECT_EQ(decoded.size(), 256);
    EXPECT_EQ(decoded.at(0xE9), QChar(0x00E9));  // Latin-1 above 0x9F
    EXPECT_EQ(EncodeText(decoded), all);
    // The non-ASCII text between 'a' and 'b' must shrink to a single '?', while the letters around
    // it pass through unchanged.
    EXPECT_EQ(EncodeText(QString::fromUtf8("a\xE4\xB8\xAD"
                                           "b")),
              "a?b");
}

}  // namespace
}  // namespace orvane
