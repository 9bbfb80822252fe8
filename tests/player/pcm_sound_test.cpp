// Decoding the two kinds of WAV file the converter writes, and serving them to the output.
#include "player/pcm_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "player/pcm_source.h"
#include "player/wav_fixtures.h"
#include "player/wave_audio.h"
#include "testkit/game_dir.h"

namespace orvane {
namespace {

using playertest::AdpcmWav;
using playertest::AdpcmWavLayout;
using playertest::PcmWav;
using playertest::Tone;
using playertest::WholeBlockFrames;

// Takes every channels-th sample starting at index c, which separates one channel out of the
// interleaved run.
std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& samples, int channels, int c) {
    std::vector<std::int16_t> out;
    for (std::size_t i = c; i < samples.size(); i += channels) out.push_back(samples[i]);
    return out;
}

// Root-mean-square difference of two sample runs of the same length.
double RmsError(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    // Decoded ADPCM only approximates its source, so these tests compare channels by this error
    // rather than by equality.
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::pow(static_cast<double>(a[i]) - b[i], 2);
    return std::sqrt(sum / a.size());
}

struct PcmCase {
    int channels;
    int rate;
    int frames;
    std::int32_t lengthMs;
};

TEST(PcmSoundTest, DecodesPcmFilesSampleForSample) {
    // LengthMs rounds down. 11025 frames at 22050 Hz is 500 ms, and 44144 frames at 44100 Hz is
    // about 1000.99 ms, which is reported as 1000.
    const PcmCase cases[] = {
        {1, 22050, 11025, 500},
        {2, 44100, 44100 + 44, 1000},  // 44 frames short of a millisecond more
    };
    testkit::GameDir dir;
    for (const PcmCase& c : cases) {
        SCOPED_TRACE(c.channels);
        auto samples = Tone(c.frames, c.channels, c.rate);
        std::string path = dir.Write("pcm.wav", PcmWav(c.channels, c.rate, samples));
        PcmSound sound;
        ASSERT_EQ(DecodeWaveFile(path, sound), kWaveOk);
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.sampleRate, c.rate);
        // PCM samples must come back exactly, unlike the ADPCM samples below.
        EXPECT_EQ(sound.samples, samples);
        EXPECT_EQ(sound.LengthMs(), c.lengthMs);
    }
}

TEST(PcmSoundTest, DecodesImaAdpcmMonoAndStereoCloseToTheSource) {
    testkit::GameDir dir;
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const int frames = 10000;  // not a whole number of blocks
        auto samples = Tone(frames, channels, 44100);
        std::string path = dir.Write("adpcm.wav", AdpcmWav(channels, 44100, samples));
        PcmSound sound;
        ASSERT_EQ(DecodeWaveFile(path, sound), kWaveOk);
        ASSERT_EQ(sound.channels, channels);
        ASSERT_EQ(sound.frames(), frames);
        // Integer division again: 10000 * 1000 / 44100 gives 226.
        EXPECT_EQ(sound.LengthMs(), frames * 1000 / 44100);
        for (int c = 0; c < channels; ++c) {
            // The tones are 8000 high; a decoder that swapped or mixed the channels, or read
            // the block layout wrongly, would be off by thousands.
            EXPECT_LT(RmsError(Channel(sound.samples, channels, c), Channel(samples, channels, c)),
                      400)
                << "channel " << c;
        }
    }
}

struct LengthCase {
    const char* what;
    int channels;
    int frames;
    bool withFact;
    std::optional<std::uint32_t> fact;
    bool dataSizeShortOfBlocks;
    std::int64_t expectedFrames;
};

// Where fact is left unset, the file still has a fact chunk and the exact frame count is expected,
// even when the data size stops short of the last block. A count past the blocks, a count of 0 or
// no fact chunk falls back to the frames the whole blocks hold, as WholeBlockFrames gives.
TEST(PcmSoundTest, TakesTheExactLengthOfImaAdpcmFromItsFactChunk) {
    const int frames = 5000;
    const LengthCase cases[] = {
        {"count of the samples", 1, frames, true, std::nullopt, false, frames},
        {"stereo count", 2, frames, true, std::nullopt, false, frames},
        {"data size short of the whole blocks that follow", 2, frames, true, std::nullopt, true,
         frames},
        {"a count beyond the blocks", 1, frames, true, 1000000, false, WholeBlockFrames(frames, 1)},
        {"a count of 0", 1, frames, true, 0, false, WholeBlockFrames(frames, 1)},
        {"no fact chunk", 1, frames, false, std::nullopt, false, WholeBlockFrames(frames, 1)},
    };
    testkit::GameDir dir;
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.what);
        AdpcmWavLayout layout =
            playertest::AdpcmLayout(c.channels, 44100, Tone(c.frames, c.channels, 44100));
        layout.withFact = c.withFact;
        layout.fact = c.fact;
        // The converter's stereo files: the data chunk says the sound's own byte count, and
        // whole blocks follow it.
        if (c.dataSizeShortOfBlocks) layout.dataSize = 4097;
        std::string path = dir.Write("adpcm.wav", AdpcmWav(layout));
        PcmSound sound;
        ASSERT_EQ(DecodeWaveFile(path, sound), kWaveOk);
        EXPECT_EQ(sound.frames(), c.expectedFrames);
        EXPECT_EQ(sound.LengthMs(), c.expectedFrames * 1000 / 44100);
    }
}

struct RefusedCase {
    const char* what;
    std::optional<std::string> bytes;  // no file at all when unset
    int result;
};

TEST(PcmSoundTest, RefusesWhatItCannotPlay) {
    auto pcm = PcmWav(1, 22050, Tone(100, 1, 22050));
    auto threeChannels = PcmWav(3, 22050, Tone(100, 3, 22050));
    auto noBlockAlign = AdpcmWav(1, 22050, Tone(100, 1, 22050));
    // In the canonical WAV header, offsets 32 and 33 hold the fmt chunk's block-align field and
    // offset 24 holds the sample rate.
    noBlockAlign[32] = noBlockAlign[33] = 0;
    auto zeroRate = pcm;
    zeroRate.replace(24, 4, std::string(4, '\0'));
    // A path that cannot be opened gives kWaveUnreadable. A file that opens but is not a supported
    // WAV gives kWaveBadFormat, and more than two channels is refused as well.
    const RefusedCase cases[] = {
        {"missing file", std::nullopt, kWaveUnreadable},
        {"empty file", "", kWaveBadFormat},
        {"text", "Sound name 88200 0 1 1 0 0", kWaveBadFormat},
        {"header cut short", pcm.substr(0, 30), kWaveBadFormat},
        {"three channels", threeChannels, kWaveBadFormat},
        {"ADPCM without a block size", noBlockAlign, kWaveBadFormat},
        {"sample rate 0", zeroRate, kWaveBadFormat},
    };
    testkit::GameDir dir;
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.path() + "refused.wav";
        // Removing the file first keeps an earlier case's file from being read in the missing-file
        // case, which writes nothing.
        std::remove(path.c_str());
        if (c.bytes) dir.Write("refused.wav", *c.bytes);
        PcmSound sound;
        EXPECT_EQ(DecodeWaveFile(path, sound), c.result);
        // A refused file leaves the sound with no frames.
        EXPECT_EQ(sound.frames(), 0);
    }
    PcmSound sound;
    // A folder path cannot be read as a file, so it also gives kWaveUnreadable.
    EXPECT_EQ(DecodeWaveFile(dir.path(), sound), kWaveUnreadable) << "a folder";
}

TEST(PcmSoundTest, RefusesASoundTooLongToKeepInMemoryBeforeReadingIt) {
    // A header promising 300 MiB of samples over a sparse file of that size: refused from the
    // header alone, without decoding anything.
    const std::uint32_t dataBytes = 300u * 1024 * 1024;
    testkit::Bytes header;
    header.Raw("RIFF").U32(36 + dataBytes).Raw("WAVE");
    header.Raw("fmt ").U32(16).U16(1).U16(2).U32(44100).U32(44100 * 4).U16(4).U16(16);
    header.Raw("data").U32(dataBytes);
    testkit::GameDir dir;
    std::string path = dir.Write("long.wav", header);
    // 44 is the size of the header just built: 12 bytes for RIFF, 24 for fmt and 8 for the data
    // chunk header. Truncating extends the file to exactly the claimed data without writing any of
    // it.
    ASSERT_EQ(::truncate(path.c_str(), 44 + dataBytes), 0);
    PcmSound sound;
    EXPECT_EQ(DecodeWaveFile(path, sound), kWaveTooLong);
}

TEST(PcmSourceTest, HandsOutWholeFramesFromTheStartFrameThenSilence) {
    auto sound = std::make_shared<PcmSound>();
    sound->channels = 2;
    sound->sampleRate = 8000;
    for (int i = 0; i < 20; ++i) sound->samples.push_back(static_cast<std::int16_t>(i + 1));
    // A frame here is 4 bytes, two 16-bit channels. Frame 6 starts at sample index 12, whose value
    // is 13. bytesAvailable counts the 4 frames left plus 3 silent frames.
    PcmSource source(sound, 6, 3);  // frames 6..9, then three silent frames

    EXPECT_EQ(source.bytesAvailable(), (4 + 3) * 4);
    char buffer[64];
    // Asked for less than two frames, it gives one whole frame.
    ASSERT_EQ(source.read(buffer, 7), 4);
    std::int16_t first[2];
    std::memcpy(first, buffer, 4);
    EXPECT_EQ(first[0], 13);
    EXPECT_EQ(first[1], 14);

    // The rest is frames 7 to 9 and then the three zero frames, 6 × 4 = 24 bytes. After that, read
    // gives 0.
    ASSERT_EQ(source.read(buffer, sizeof buffer), 6 * 4);
    std::int16_t rest[12];
    std::memcpy(rest, buffer, sizeof rest);
    const std::int16_t expected[12] = {15, 16, 17, 18, 19, 20, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(rest, rest + 12, expected));
    EXPECT_TRUE(source.atEnd());
    EXPECT_EQ(source.read(buffer, sizeof buffer), 0);
}

TEST(PcmSourceTest, AStartBeyondTheEndGivesOnlyTheSilence) {
    auto sound = std::make_shared<PcmSound>();
    sound->channels = 1;
    sound->sampleRate = 8000;
    sound->samples.assign(10, 7);
    // Start frame 50 lies past the 10 frames, so only the 2 silent frames of one 16-bit channel
    // remain, 4 zero bytes.
    PcmSource source(sound, 50, 2);
    EXPECT_EQ(source.readAll(), QByteArray(4, '\0'));
}

}  // namespace
}  // namespace orvane
