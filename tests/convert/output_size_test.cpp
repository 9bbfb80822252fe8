// The sizes of converted files known from the entries' headers alone equal the sizes of the
// files the converters write.
#include <gtest/gtest.h>

#include <QImage>

#include "convert/bmp_writer.h"
#include "convert/sound_header.h"
#include "convert/sound_wav.h"
#include "convert/tm_texture.h"
#include "convert/xmg_decoder.h"
#include "testkit/entry_of.h"
#include "testkit/sound_writer.h"
#include "testkit/tm_writer.h"
#include "testkit/xmg_writer.h"

namespace orvane {
namespace {

using testkit::EntryOf;

// 8-bit rows are padded to four bytes. Widths 1 to 5 need 3, 2, 1, 0 and 3 padding bytes, which
// covers every case.
TEST(OutputSize, TexturesOfEveryRowPadding) {
    // Widths 1 to 5 meet every padding of 8-bit rows.
    std::vector<testkit::TmTextureLayout> textures;
    for (int width = 1; width <= 5; ++width) {
        textures.push_back({"t" + std::to_string(width) + ".bmp", width, 3,
                            std::string(static_cast<std::size_t>(width) * 3, '\2')});
    }
    // One palette holding a single colour and all five textures.
    const ByteRange entry = EntryOf(testkit::BuildTm(2, {{{{1, 2, 3}}, textures, {}}}));
    for (const auto& texture : textures) {
        SCOPED_TRACE(texture.name);
        const std::optional<PictureSize> size = TmTextureSize(entry, texture.name);
        ASSERT_TRUE(size.has_value());
        // The size known from the header alone must equal the length of the BMP actually written.
        EXPECT_EQ(Bmp8FileSize(*size), TmTextureToBmp(entry, texture.name)->size());
    }
    // A texture name the .tm does not hold gives no size.
    EXPECT_FALSE(TmTextureSize(entry, "absent.bmp").has_value());
}

// 24-bit rows of 3, 6, 9, 12 and 15 bytes need 1, 2, 3, 0 and 1 padding bytes, so widths 1 to 5
// again meet every padding.
TEST(OutputSize, ImagesOfEveryRowPadding) {
    for (int width = 1; width <= 5; ++width) {
        SCOPED_TRACE(width);
        QImage image(width, 3, QImage::Format_RGB32);
        image.fill(qRgb(10, 20, 30));
        const ByteRange entry = EntryOf(testkit::EncodeXmg(image, {0, 0, 0}));
        const std::optional<PictureSize> size = XmgPictureSize(entry);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(Bmp24FileSize(*size), Bmp24(DecodeXmg(entry)).size());
    }
    // The entry that XmgBuilder(0, 4, {}) builds must give no picture size.
    EXPECT_FALSE(XmgPictureSize(EntryOf(testkit::XmgBuilder(0, 4, {}).Build())).has_value());
}

TEST(OutputSize, SoundsOfEveryKind) {
    using testkit::SoundLayout;
    struct Case {
        const char* what;
        std::string entry;
    };
    const std::vector<Case> cases = {
        {"pcm mono", testkit::BuildPcmSoundEntry(SoundLayout("0", "1", std::string(300, 'a')))},
        {"pcm stereo", testkit::BuildPcmSoundEntry(SoundLayout("1", "0", std::string(400, 'b')))},
        {"adpcm mono",
         testkit::BuildAdpcmSoundEntry(SoundLayout("0", "1", std::string(2048 * 2, 'c')))},
        // The last stereo block is written whole although the data stops inside it.
        {"adpcm stereo, a part block",
         testkit::BuildAdpcmSoundEntry(SoundLayout("1", "1", std::string(2048 + 100, 'd')))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ByteRange entry = EntryOf(c.entry);
        // The predicted size and the converter both take the same parsed header, so a disagreement
        // can only come from the size calculation itself.
        const SoundHeader header = SoundHeader::Parse(entry);
        EXPECT_EQ(WavFileSize(entry, header), SoundToWav(entry, header).size());
    }
}

}  // namespace
}  // namespace orvane
