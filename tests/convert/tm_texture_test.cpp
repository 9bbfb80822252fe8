// Texture sets: walking palettes and textures, and the 8-bit BMP of one texture.
#include "convert/tm_texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/game_error.h"
#include "testkit/entry_of.h"
#include "testkit/expectations.h"
#include "testkit/tm_writer.h"

namespace orvane {
namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;
using testkit::BuildTm;
using testkit::EntryOf;
using testkit::TmPaletteLayout;
using testkit::TmTextureLayout;

// Three palettes, one of them without textures and one with bytes after its entries; textures
// of odd and even widths.
std::vector<TmPaletteLayout> SampleSet() {
    // The first palette has three colours, two textures and trailing bytes after its entries that
    // a reader must step over. The second has one colour and no textures, and the third has 256
    // gradient colours and a 4 x 3 texture of pixels 0, 21, ..., 231.
    TmPaletteLayout small{{{255, 0, 0}, {0, 128, 0}, {1, 2, 3}}, {}, "skipped"};
    small.textures.push_back({"five.bmp", 5, 2, "\x00\x01\x02\x00\x01\x02\x02\x01\x00\x02"s});
    small.textures.push_back({"dot.bmp", 1, 1, std::string(1, '\x02')});
    TmPaletteLayout none{{{9, 9, 9}}, {}, {}};
    TmPaletteLayout full{testkit::GradientPalette(256, {0, 10, 20}, {255, 245, 235}), {}, {}};
    std::string pixels;
    for (int i = 0; i < 12; ++i) pixels.push_back(static_cast<char>(i * 21));
    full.textures.push_back({"wide.bmp", 4, 3, pixels});
    return {small, none, full};
}

TEST(TmTexture, EveryTextureBecomesTheBmpOfTheFormatTableInEachVersion) {
    const auto palettes = SampleSet();
    for (int version : {1, 2, 3}) {
        // Bytes before and after the entry mean offsets must count from the entry's start.
        ByteRange entry = EntryOf(BuildTm(version, palettes), "archive bytes before", "after");
        for (const TmPaletteLayout& palette : palettes) {
            for (const TmTextureLayout& t : palette.textures) {
                SCOPED_TRACE("version " + std::to_string(version) + ", " + t.name);
                auto bmp = TmTextureToBmp(entry, t.name);
                ASSERT_TRUE(bmp.has_value());
                EXPECT_EQ(*bmp, expect::Bmp8(t.width, t.height, palette.colours, t.pixels));
            }
        }
    }
}

TEST(TmTexture, FiveByTwoTextureHasPaddedRowsLastRowFirst) {
    auto bmp = TmTextureToBmp(EntryOf(BuildTm(1, SampleSet())), "five.bmp");
    ASSERT_TRUE(bmp.has_value());
    // 54 header bytes, 256 four-byte palette entries and two rows of 5 pixels padded to 8 give 54
    // + 1024 + 16 = 1094, stored low byte first as 46 04 00 00.
    ASSERT_EQ(bmp->size(), 1094u);
    EXPECT_EQ(bmp->substr(2, 4), std::string("\x46\x04\x00\x00", 4));  // file size 1094
    // The bottom row 02 02 01 00 02 comes first, and each row ends in three zero padding bytes.
    EXPECT_EQ(bmp->substr(1078),
              "\x02\x02\x01\x00\x02\x00\x00\x00"
              "\x00\x01\x02\x00\x01\x00\x00\x00"s);
    // Entry 0 is red (blue, green, red, 0); entries 3..255 stay black.
    EXPECT_EQ(bmp->substr(54, 4), std::string("\x00\x00\xFF\x00", 4));
    // The three used entries take 12 bytes; the other 253 entries, 1012 bytes, are zero.
    EXPECT_EQ(bmp->substr(54 + 12, 1024 - 12), std::string(1024 - 12, '\0'));
}

TEST(TmTexture, WalkVisitsTexturesInFileOrderAndStopsWhenAsked) {
    ByteRange entry = EntryOf(BuildTm(2, SampleSet()));
    std::vector<std::string> names;
    WalkTm(entry, [&](const TmTextureRef& t) {
        names.emplace_back(t.name);
        return true;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"five.bmp", "dot.bmp", "wide.bmp"}));
    int visits = 0;
    // The callback returns true at the first visit (1 < 2) and false at the second, so the walk
    // ends after two textures.
    WalkTm(entry, [&](const TmTextureRef&) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
}

TEST(TmTexture, NamesMatchExactlyAndTheFirstInFileOrderWins) {
    TmPaletteLayout first{{{10, 20, 30}}, {{"same.bmp", 1, 1, std::string(1, '\0')}}, {}};
    TmPaletteLayout second{{{40, 50, 60}}, {{"same.bmp", 1, 1, std::string(1, '\0')}}, {}};
    ByteRange entry = EntryOf(BuildTm(1, {first, second}));
    auto bmp = TmTextureToBmp(entry, "same.bmp");
    ASSERT_TRUE(bmp.has_value());
    // The colour (10, 20, 30) comes out as blue, green, red, zero: 1E 14 0A 00. Names match
    // case-sensitively and only whole.
    EXPECT_EQ(bmp->substr(54, 4), std::string("\x1E\x14\x0A\x00", 4));  // the first palette
    EXPECT_FALSE(TmTextureToBmp(entry, "SAME.bmp").has_value());
    EXPECT_FALSE(TmTextureToBmp(entry, "same").has_value());
}

TEST(TmTexture, MagicIsTheFirstFourBytes) {
    EXPECT_TRUE(HasTmMagic(EntryOf(BuildTm(1, {}))));
    EXPECT_FALSE(HasTmMagic(EntryOf("BIF")));
    // A 3-byte entry is shorter than the magic, and changing only the first four bytes of a valid
    // set is enough to fail.
    EXPECT_FALSE(HasTmMagic(EntryOf("biff" + BuildTm(1, {}).substr(4))));
}

// Writes a 32-bit value over the bytes at offset.
std::string Patched(std::string bytes, std::size_t offset, std::int32_t value) {
    // Writes the value low byte first; offset + 4 must not pass the string's end.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(TmTexture, BrokenSetsFailWithAClearErrorAndNeverReadPastTheEntry) {
    auto one = [](std::vector<std::array<std::int16_t, 3>> colours, TmTextureLayout texture) {
        return BuildTm(1, {TmPaletteLayout{std::move(colours), {std::move(texture)}, {}}});
    };
    const TmTextureLayout t{"t.bmp", 2, 2, std::string(4, '\0')};
    const std::string good = one({{1, 2, 3}}, t);
    // Zeroing the byte two before the name gives the name length of 0 that a case below expects.
    const std::size_t nameLength = good.find("t.bmp") - 2;
    std::string zeroName = good;
    zeroName[nameLength] = 0;
    // Header 20 bytes, then the palette object: 12 unread bytes and its body size.
    constexpr std::size_t kPaletteBodySize = 32;
    constexpr std::size_t kPaletteCount = 16;
    // The width starts 7 bytes after the name's first byte, past its 5 bytes and 2 more, and the
    // height follows 4 bytes later.
    const std::size_t textureSize = good.find("t.bmp") + 7;

    struct Case {
        const char* what;
        std::string entry;
        const char* message;
        const char* name = "t.bmp";
    };
    // 65535 x 65535 one-byte pixels come to about 4 GiB, far past 256 MiB. The forged count is
    // searched for a name that is absent, so the walk must reach the end, and cutting at 30 bytes
    // stops before the body size at 32.
    const std::vector<Case> cases = {
        {"257 palette entries", one(std::vector<std::array<std::int16_t, 3>>(257), t), "257"},
        {"colour above 255", one({{0, 256, 0}}, t), "colour value 256"},
        {"negative colour", one({{0, 0, -1}}, t), "colour value -1"},
        {"name length 0", zeroName, "name length 0"},
        {"negative body size", Patched(good, kPaletteBodySize, -30), "negative object body"},
        {"negative palette count", Patched(good, kPaletteCount, -1), "negative palette count"},
        {"forged palette count", Patched(good, kPaletteCount, 0x7FFFFFFF), "runs past the end",
         "absent.bmp"},
        {"pixels cut short", good.substr(0, good.size() - 10), "runs past the end"},
        {"zero width", Patched(good, textureSize, 0), "holds no pixels"},
        {"negative height", Patched(good, textureSize + 4, -2), "holds no pixels"},
        {"wider than 65535", Patched(good, textureSize, 65536), "65535 pixels a side"},
        {"over 256 MiB of rows", Patched(Patched(good, textureSize, 65535), textureSize + 4, 65535),
         "256 MiB"},
        {"cut inside the palette header", good.substr(0, 30), "runs past the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bytes after the entry would complete it; they must not be read.
        ByteRange entry = EntryOf(c.entry, "", good + good);
        try {
            TmTextureToBmp(entry, c.name);
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_EQ(e.number(), kMalformedFile);
            EXPECT_THAT(e.description(), HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace orvane
