// XMG images: run kinds, both control forms, clamping, pixels outside the image, the end of the
// stream, and headers that must give an empty picture.
#include "convert/xmg_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include "base/game_error.h"
#include "testkit/entry_of.h"
#include "testkit/xmg_writer.h"

namespace orvane {
namespace {

using ::testing::HasSubstr;
using testkit::EntryOf;
using testkit::Rgb;
using testkit::RunForm;
using testkit::XmgBuilder;

constexpr Rgb kFill{10, 200, 30};

Rgb PixelAt(const Picture& p, int x, int y) {
    const std::uint8_t* px = p.pixels.data() + static_cast<std::size_t>(y) * p.stride + 3 * x;
    return {px[2], px[1], px[0]};
}

// Every pixel equals the image's, and the row padding stays zero.
void ExpectPicture(const Picture& picture, const QImage& image) {
    ASSERT_EQ(picture.width, image.width());
    ASSERT_EQ(picture.height, image.height());
    ASSERT_EQ(picture.stride, (3 * image.width() + 3) / 4 * 4);
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.stride) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = image.pixel(x, y);
            Rgb want{static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                     static_cast<std::uint8_t>(qBlue(c))};
            ASSERT_TRUE(PixelAt(picture, x, y) == want) << "pixel " << x << "," << y;
        }
        for (int pad = 3 * image.width(); pad < picture.stride; ++pad) {
            ASSERT_EQ(picture.pixels[y * picture.stride + pad], 0) << "padding of row " << y;
        }
    }
}

// Thirds of fill colour, of colours that share their differences from green, and of noise:
// fill, difference and raw runs, long runs in wide images.
QImage MixedImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int g = (x * 7 + y * 3) % 200 + 20;
            unsigned noise = static_cast<unsigned>(x * 2654435761u ^ y * 40503u);
            if (x < w / 3) {
                image.setPixel(x, y, qRgb(kFill.r, kFill.g, kFill.b));
            } else if (x < 2 * w / 3) {
                image.setPixel(x, y, qRgb(g + 30, g, g - 20));
            } else {
                image.setPixel(x, y, qRgb(noise & 255, (noise >> 8) & 255, (noise >> 16) & 255));
            }
        }
    }
    return image;
}

TEST(XmgDecoder, EncodedPicturesDecodeToTheirPixels) {
    const std::vector<QSize> sizes = {{1, 1}, {2, 2},   {3, 3},   {4, 2},
                                      {5, 7}, {130, 5}, {600, 2}, {9000, 2}};
    for (QSize size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        QImage image = MixedImage(size.width(), size.height());
        ExpectPicture(DecodeXmg(EntryOf(testkit::EncodeXmg(image, kFill))), image);
    }
}

TEST(XmgDecoder, FillRunPaintsBlocksWithoutReadingData) {
    // 0x45: five fill blocks over the first row pair; the raw run after it is the next pair's.
    std::array<Rgb, 4> raw{Rgb{1, 2, 3}, Rgb{4, 5, 6}, Rgb{7, 8, 9}, Rgb{10, 11, 12}};
    Picture p = DecodeXmg(EntryOf(XmgBuilder(10, 4, kFill).Fill(5).Raw({5, raw}).Build()));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 10; ++x) EXPECT_TRUE(PixelAt(p, x, y) == kFill);
    }
    EXPECT_TRUE(PixelAt(p, 0, 2) == raw[0]);
    EXPECT_TRUE(PixelAt(p, 9, 3) == raw[3]);
}

TEST(XmgDecoder, LongControlFormsCountWithTheirNextByte) {
    // 0xC1 0x02: 258 difference blocks; 0xE0 0x05: 5 raw blocks; 0xD0 0x03: 3 fill blocks.
    std::vector<std::array<std::uint8_t, 6>> diffs(258, {50, 60, 70, 80, 127 + 5, 127 - 5});
    diffs.back() = {1, 2, 3, 4, 127, 127};
    Picture p =
        DecodeXmg(EntryOf(XmgBuilder(516, 2, kFill).Difference(diffs, RunForm::Long).Build()));
    EXPECT_TRUE(PixelAt(p, 0, 0) == (Rgb{55, 50, 45}));
    EXPECT_TRUE(PixelAt(p, 515, 1) == (Rgb{4, 4, 4}));

    std::vector<std::array<Rgb, 4>> raws(5,
                                         {Rgb{9, 9, 9}, Rgb{8, 8, 8}, Rgb{7, 7, 7}, Rgb{6, 6, 6}});
    p = DecodeXmg(
        EntryOf(XmgBuilder(16, 2, kFill).Raw(raws, RunForm::Long).Fill(3, RunForm::Long).Build()));
    EXPECT_TRUE(PixelAt(p, 9, 1) == (Rgb{6, 6, 6}));
    EXPECT_TRUE(PixelAt(p, 10, 0) == kFill);
    EXPECT_TRUE(PixelAt(p, 15, 1) == kFill);
}

TEST(XmgDecoder, DifferenceBlocksClampRedAndBlue) {
    struct Case {
        std::uint8_t green, redByte, blueByte;
        Rgb expected;
    };
    const std::vector<Case> cases = {
        {250, 200, 127, {255, 250, 250}},  // 250 + 73 clamps to 255
        {10, 127, 0, {10, 10, 0}},         // 10 - 127 clamps to 0
        {100, 0, 255, {0, 100, 228}},
        {0, 255, 128, {128, 0, 1}},
    };
    for (const Case& c : cases) {
        Picture p = DecodeXmg(
            EntryOf(XmgBuilder(2, 2, kFill)
                        .Difference({{c.green, c.green, c.green, c.green, c.redByte, c.blueByte}})
                        .Build()));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(PixelAt(p, i & 1, i >> 1) == c.expected) << int(c.green);
    }
}

TEST(XmgDecoder, WritePositionFollowsRunsAndRowPairs) {
    const std::array<Rgb, 4> a{Rgb{1, 1, 1}, Rgb{1, 1, 1}, Rgb{1, 1, 1}, Rgb{1, 1, 1}};
    const std::array<Rgb, 4> b{Rgb{2, 2, 2}, Rgb{2, 2, 2}, Rgb{2, 2, 2}, Rgb{2, 2, 2}};
    // Width 4: a one-block run leaves the position in the row pair, a run of 0 blocks changes
    // nothing (0x40, 0x80, 0xD0 0x00), and the run that reaches x = 12 moves to the next pair.
    Picture p = DecodeXmg(EntryOf(XmgBuilder(4, 4, kFill)
                                      .Raw({a})
                                      .Fill(0)
                                      .Raw({})
                                      .Fill(0, RunForm::Long)
                                      .Raw({b})
                                      .Raw({b, a})
                                      .Build()));
    EXPECT_TRUE(PixelAt(p, 1, 1) == a[0]);
    EXPECT_TRUE(PixelAt(p, 2, 0) == b[0]);
    EXPECT_TRUE(PixelAt(p, 0, 2) == b[0]);
    EXPECT_TRUE(PixelAt(p, 3, 3) == a[0]);
}

TEST(XmgDecoder, PixelsOutsideTheImageAreNotDrawn) {
    const std::array<Rgb, 4> px{Rgb{1, 2, 3}, Rgb{4, 5, 6}, Rgb{7, 8, 9}, Rgb{10, 11, 12}};
    // 3 x 3: rows of 12 bytes; the second block's right pixels, the last pair's bottom row and
    // the blocks of a run that goes past the row's end fall outside.
    Picture p =
        DecodeXmg(EntryOf(XmgBuilder(3, 3, kFill).Raw({px, px, px, px}).Raw({px, px}).Build()));
    ASSERT_EQ(p.stride, 12);
    ASSERT_EQ(p.pixels.size(), 36u);
    EXPECT_TRUE(PixelAt(p, 2, 1) == px[2]);
    for (int y = 0; y < 3; ++y) {
        for (int byte = 9; byte < 12; ++byte) EXPECT_EQ(p.pixels[y * 12 + byte], 0);
    }
    EXPECT_TRUE(PixelAt(p, 1, 2) == px[1]);
}

TEST(XmgDecoder, StreamStopsBeforeTheEntrysLastByte) {
    const std::array<Rgb, 4> px{Rgb{1, 2, 3}, Rgb{4, 5, 6}, Rgb{7, 8, 9}, Rgb{10, 11, 12}};
    // The last byte would be a fill run for the second row pair; it is not part of the stream.
    Picture p = DecodeXmg(EntryOf(XmgBuilder(2, 4, kFill).Raw({px}).Build(0x41)));
    EXPECT_TRUE(PixelAt(p, 1, 1) == px[3]);
    EXPECT_TRUE(PixelAt(p, 0, 2) == (Rgb{0, 0, 0}));

    // Runs that continue in the file after the entry are not read either.
    std::string image = XmgBuilder(2, 4, kFill).Raw({px}).Build();
    p = DecodeXmg(EntryOf(image, "", std::string(1, '\x41') + image));
    EXPECT_TRUE(PixelAt(p, 0, 2) == (Rgb{0, 0, 0}));
}

TEST(XmgDecoder, StreamThatEndsEarlyLeavesTheRestBlack) {
    const std::array<Rgb, 4> px{Rgb{1, 2, 3}, Rgb{4, 5, 6}, Rgb{7, 8, 9}, Rgb{10, 11, 12}};
    struct Case {
        const char* what;
        std::string stream;
        bool firstBlockDrawn;
    };
    std::string oneBlock;
    for (const Rgb& c : px) oneBlock += {char(c.r), char(c.g), char(c.b)};
    const std::vector<Case> cases = {
        {"raw run of 3 with 1.5 blocks", "\x83" + oneBlock + oneBlock.substr(0, 6), true},
        {"difference run cut inside its first block", std::string("\x02\x01\x02", 3), false},
        {"two-byte control without its count", std::string("\xC1", 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture p = DecodeXmg(EntryOf(XmgBuilder(6, 2, kFill).Stream(c.stream).Build()));
        ASSERT_EQ(p.width, 6);
        EXPECT_EQ(PixelAt(p, 0, 0) == px[0], c.firstBlockDrawn);
        EXPECT_TRUE(PixelAt(p, 2, 0) == (Rgb{0, 0, 0}));
    }
}

TEST(XmgDecoder, EmptyOrCutHeadersGiveAnEmptyPicture) {
    struct Case {
        const char* what;
        std::string entry;
    };
    const std::vector<Case> cases = {
        {"no bytes", ""},
        {"header cut short", XmgBuilder(2, 2, kFill).Build().substr(0, 20)},
        {"zero width", XmgBuilder(0, 2, kFill).Fill(1).Build()},
        {"negative height", XmgBuilder(2, -2, kFill).Fill(1).Build()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture p = DecodeXmg(EntryOf(c.entry));
        EXPECT_TRUE(p.empty());
        EXPECT_TRUE(p.pixels.empty());
    }
    // A header without any stream is a black picture.
    Picture black = DecodeXmg(EntryOf(XmgBuilder(2, 2, kFill).Build().substr(0, 28)));
    EXPECT_EQ(black.pixels, Picture::Pixels(16, 0));
}

// What costs memory is capped: a side of 65,535 pixels and 256 MiB of pixel rows. Long thin
// pictures within both decode; a refusal names the file, the offset and the limit.
TEST(XmgDecoder, PicturesPastALimitAreRefusedNamingIt) {
    struct Case {
        std::int32_t width, height;
        const char* limit;  // nullptr: decoded
    };
    const std::vector<Case> cases = {
        {20000, 2, nullptr},
        {1, 65535, nullptr},
        {65535, 2, nullptr},
        {65536, 2, "65535 pixels a side"},
        {1, 401441, "65535 pixels a side"},
        {0x7FFFFFFF, 0x7FFFFFFF, "65535 pixels a side"},
        {65535, 65535, "256 MiB"},
        {16384, 5462, "256 MiB"},  // 3 x 16384 x 5462 bytes is just past 256 MiB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const ByteRange entry = EntryOf(XmgBuilder(c.width, c.height, kFill).Fill(1).Build());
        if (c.limit == nullptr) {
            Picture p = DecodeXmg(entry);
            EXPECT_EQ(p.width, c.width);
            EXPECT_EQ(p.pixels.size(), static_cast<std::size_t>(p.stride) * c.height);
            continue;
        }
        try {
            DecodeXmg(entry);
            ADD_FAILURE() << "decoded";
        } catch (const PictureLimitError& e) {
            EXPECT_EQ(e.number(), kMalformedFile);
            EXPECT_THAT(e.description(), HasSubstr(entry.fileName() + " at offset 8: "));
            EXPECT_THAT(e.description(), HasSubstr(c.limit));
        }
    }
}

TEST(XmgDecoder, ProgressMovesWithEveryRowPairUpTo100) {
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {8, {25, 50, 75, 100}},
        {3, {66, 100}},  // the last pair ends past an odd height
        {1, {100}},
    };
    for (const auto& [height, expected] : cases) {
        std::vector<int> seen;
        QImage image = MixedImage(8, height);
        DecodeXmg(EntryOf(testkit::EncodeXmg(image, kFill)),
                  [&](int percent) { seen.push_back(percent); });
        EXPECT_EQ(seen, expected) << "height " << height;
    }
}

}  // namespace
}  // namespace orvane
