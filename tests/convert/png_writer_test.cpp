// PngOf on pictures it must refuse, and the smallest pictures it must write: no crash and no
// allocation beyond the picture limits, whatever the picture says of itself.
#include "convert/png_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/game_error.h"
#include "convert/picture_files.h"

namespace orvane {
namespace {

using ::testing::HasSubstr;

Picture Blank(int width, int height, bool indexed) {
    Picture p;
    p.width = width;
    p.height = height;
    p.stride = static_cast<int>(BitmapStride(width, indexed ? 8 : 24));
    if (width > 0 && height > 0 && p.stride > 0) {
        p.pixels.resize(static_cast<std::size_t>(p.stride) * height);
    }
    if (indexed) p.palette = ColourTable{};
    return p;
}

TEST(PngOf, RefusesPicturesItCannotWriteWithAGameError) {
    Picture shortBuffer = Blank(3, 2, true);
    shortBuffer.pixels.resize(7);
    Picture wrongStride = Blank(3, 2, false);
    wrongStride.stride = 9;  // rows of a true-colour picture are padded to 12 bytes
    // Sides within a PNG's reach but past the picture limits, with no pixels to back them.
    Picture tooWide = Blank(1, 1, false);
    tooWide.width = 70000;
    tooWide.stride = static_cast<int>(BitmapStride(70000, 24));
    Picture tooMany = Blank(1, 1, true);
    tooMany.width = tooMany.height = 20000;
    tooMany.stride = 20000;
    const struct {
        const char* what;
        Picture picture;
        const char* says;
    } cases[] = {
        {"0x0", Picture{}, "without pixels"},
        {"0x5", Blank(0, 5, true), "without pixels"},
        {"negative", Blank(-4, 2, false), "without pixels"},
        {"short buffer", shortBuffer, "does not match"},
        {"wrong stride", wrongStride, "does not match"},
        {"too wide", tooWide, "too large"},
        {"too many bytes", tooMany, "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            PngOf(c.picture);
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_EQ(e.number(), kInvalidArgument);
            EXPECT_THAT(e.description(), HasSubstr(c.says));
        }
    }
}

TEST(PngOf, WritesOnePixelPicturesOfBothKinds) {
    Picture indexed = Blank(1, 1, true);
    indexed.pixels[0] = 255;
    (*indexed.palette)[1020] = 7;  // blue of the last colour
    Picture colour = Blank(1, 1, false);
    colour.pixels[0] = 1;  // blue
    colour.pixels[2] = 3;  // red
    const picturetest::FilePicture i = picturetest::ReadPng(PngOf(indexed));
    ASSERT_TRUE(i.ok);
    EXPECT_EQ(i.pixels, "\xff");
    ASSERT_EQ(i.palette.size(), 256u);
    EXPECT_EQ(i.palette[255], (std::array<std::uint8_t, 3>{0, 0, 7}));
    const picturetest::FilePicture c = picturetest::ReadPng(PngOf(colour));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.pixels, std::string("\x03\x00\x01", 3));
    EXPECT_TRUE(c.palette.empty());
}

}  // namespace
}  // namespace orvane
