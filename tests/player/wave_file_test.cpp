// Decoding the two kinds of WAV file the converter writes, frame by frame as the output asks,
// and serving them to the output.
#include "player/wave_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/file_in_progress.h"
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

// Picks channel c out of interleaved samples by starting at index c and stepping by the channel
// count; for stereo and c = 1 it takes indices 1, 3, 5 and so on.
std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& samples, int channels, int c) {
    std::vector<std::int16_t> out;
    for (std::size_t i = c; i < samples.size(); i += channels) out.push_back(samples[i]);
    return out;
}

// Root-mean-square difference of two sample runs of the same length.
double RmsError(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::pow(static_cast<double>(a[i]) - b[i], 2);
    return std::sqrt(sum / a.size());
}

// A file read as the device reads it: the header, then every frame in pieces of an odd size.
struct Decoded {
    // Stays kWaveOk unless opening fails; on a failure shape is never filled in, so frames() reads
    // the default shape's count.
    int result = kWaveOk;
    WaveShape shape;
    std::vector<std::int16_t> samples;

    // The count the header gave, not the number of samples read; Decode checks the two against
    // each other.
    std::int64_t frames() const { return shape.frames; }
};

Decoded Decode(const std::string& path) {
    Decoded decoded;
    // A file that cannot be opened at all is reported as kWaveUnreadable without ever asking
    // WaveFile to parse it.
    std::shared_ptr<const HeldFile> held = HeldFile::Open(path);
    if (!held) {
        decoded.result = kWaveUnreadable;
        return decoded;
    }
    std::unique_ptr<WaveFile> file;
    decoded.result = WaveFile::Open(held, file);
    if (decoded.result != kWaveOk) return decoded;
    decoded.shape = file->shape();
    // Room for 999 frames of up to two channels, the most any accepted file has, since three
    // channels are refused.
    std::vector<std::int16_t> piece(999 * 2);
    std::int64_t got;
    // Read returns whole frames, so only got times the channel count samples of the piece are
    // valid; the loop ends when it returns 0 or less.
    while ((got = file->Read(piece.data(), 999)) > 0) {
        decoded.samples.insert(decoded.samples.end(), piece.begin(),
                               piece.begin() + got * decoded.shape.channels);
    }
    EXPECT_EQ(static_cast<std::int64_t>(decoded.samples.size()),
              decoded.shape.frames * decoded.shape.channels)
        << "the frames read differ from the length the header gave";
    return decoded;
}

struct PcmCase {
    int channels;
    int rate;
    int frames;
    std::int32_t lengthMs;
};

TEST(PcmSoundTest, DecodesPcmFilesSampleForSample) {
    // LengthMs truncates frames * 1000 / rate: 11025 * 1000 / 22050 is exactly 500, and 44144 *
    // 1000 / 44100 is 1000.99, which truncates to 1000.
    const PcmCase cases[] = {
        {1, 22050, 11025, 500},
        {2, 44100, 44100 + 44, 1000},  // 44 frames short of a millisecond more
    };
    testkit::GameDir dir;
    for (const PcmCase& c : cases) {
        SCOPED_TRACE(c.channels);
        auto samples = Tone(c.frames, c.channels, c.rate);
        std::string path = dir.Write("pcm.wav", PcmWav(c.channels, c.rate, samples));
        Decoded sound = Decode(path);
        ASSERT_EQ(sound.result, kWaveOk);
        EXPECT_EQ(sound.shape.channels, c.channels);
        EXPECT_EQ(sound.shape.sampleRate, c.rate);
        // PCM is lossless, so the decoded samples must equal the source exactly, not just be close
        // to it.
        EXPECT_EQ(sound.samples, samples);
        EXPECT_EQ(sound.shape.LengthMs(), c.lengthMs);
    }
}

TEST(PcmSoundTest, DecodesImaAdpcmMonoAndStereoCloseToTheSource) {
    testkit::GameDir dir;
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const int frames = 10000;  // not a whole number of blocks
        auto samples = Tone(frames, channels, 44100);
        std::string path = dir.Write("adpcm.wav", AdpcmWav(channels, 44100, samples));
        Decoded sound = Decode(path);
        ASSERT_EQ(sound.result, kWaveOk);
        ASSERT_EQ(sound.shape.channels, channels);
        // Exactly 10000 frames, so the padding at the end of the last block is not reported as
        // sound.
        ASSERT_EQ(sound.frames(), frames);
        // 10000 * 1000 / 44100 = 226.7, so 226 ms.
        EXPECT_EQ(sound.shape.LengthMs(), frames * 1000 / 44100);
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

TEST(PcmSoundTest, TakesTheExactLengthOfImaAdpcmFromItsFactChunk) {
    const int frames = 5000;
    // The exact count is expected only when the fact chunk holds the true count; a count of 0, one
    // past the blocks, or no chunk at all falls back to the frames the whole blocks hold.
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
        Decoded sound = Decode(path);
        ASSERT_EQ(sound.result, kWaveOk);
        EXPECT_EQ(sound.frames(), c.expectedFrames);
        EXPECT_EQ(sound.shape.LengthMs(), c.expectedFrames * 1000 / 44100);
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
    // Bytes 32 and 33 of a canonical WAV header hold the block alignment, so this zeroes the block
    // size.
    noBlockAlign[32] = noBlockAlign[33] = 0;
    auto zeroRate = pcm;
    // Bytes 24 to 27 hold the sample rate.
    zeroRate.replace(24, 4, std::string(4, '\0'));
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
        // Cleared before every case so that the missing-file case finds nothing and no earlier
        // case's bytes linger.
        std::remove(path.c_str());
        if (c.bytes) dir.Write("refused.wav", *c.bytes);
        Decoded sound = Decode(path);
        EXPECT_EQ(sound.result, c.result);
        // Every refused case reports 0 frames, because Decode returns before copying the shape.
        EXPECT_EQ(sound.frames(), 0);
    }
    // Opening a folder is reported the same way as a missing file.
    EXPECT_EQ(Decode(dir.path()).result, kWaveUnreadable) << "a folder";
}

// A PCM header for a sparse file of dataBytes: nothing but the header is ever written.
std::string SparseWav(testkit::GameDir& dir, int channels, int bits, int rate,
                      std::uint32_t dataBytes) {
    // Bytes per frame: 2 channels of 16 bits give 4.
    const int blockAlign = channels * bits / 8;
    testkit::Bytes header;
    // The RIFF size counts everything after its own 8 bytes: the 36 header bytes that remain plus
    // the data.
    header.Raw("RIFF").U32(36 + dataBytes).Raw("WAVE");
    header.Raw("fmt ").U32(16).U16(1).U16(channels).U32(rate).U32(rate * blockAlign);
    header.U16(blockAlign).U16(bits);
    header.Raw("data").U32(dataBytes);
    std::string path = dir.Write("long.wav", header);
    // truncate extends the file to its full length as a hole, so nothing is written; the sum is
    // widened so it cannot wrap in 32 bits.
    EXPECT_EQ(::truncate(path.c_str(), 44 + std::int64_t{dataBytes}), 0);
    return path;
}

TEST(PcmSoundTest, TheLengthOfALongSoundComesFromItsHeaderAlone) {
    // 300 MiB of stereo samples (about 30 minutes): opened from the header, played from
    // anywhere without reading what comes before.
    testkit::GameDir dir;
    const std::uint32_t dataBytes = 300u * 1024 * 1024;
    auto held = HeldFile::Open(SparseWav(dir, 2, 16, 44100, dataBytes));
    ASSERT_TRUE(held);
    std::unique_ptr<WaveFile> file;
    ASSERT_EQ(WaveFile::Open(held, file), kWaveOk);
    EXPECT_EQ(file->shape().frames, dataBytes / 4);
    // 314572800 bytes / 4 = 78643200 frames, and 78643200 * 1000 / 44100 = 1783292 ms; the product
    // needs 64 bits.
    EXPECT_EQ(file->shape().LengthMs(), std::int64_t{dataBytes / 4} * 1000 / 44100);
    // Ten frames before the end, so a read of 32 frames gives 10 and the next read gives 0.
    ASSERT_TRUE(file->Seek(file->shape().frames - 10));
    std::int16_t tail[64];
    EXPECT_EQ(file->Read(tail, 32), 10);
    EXPECT_EQ(file->Read(tail, 32), 0);

    // Longer than 2^31 milliseconds: 8-bit mono at 1000 Hz, 2.2 billion frames.
    held = HeldFile::Open(SparseWav(dir, 1, 8, 1000, 2200000000u));
    ASSERT_TRUE(held);
    EXPECT_EQ(WaveFile::Open(held, file), kWaveTooLong);
}

TEST(PcmSoundTest, ReadingFromASeekedFrameGivesTheSameSamplesAsReadingThrough) {
    testkit::GameDir dir;
    for (int channels : {1, 2}) {
        for (bool adpcm : {false, true}) {
            SCOPED_TRACE(std::to_string(channels) + (adpcm ? " ADPCM" : " PCM"));
            auto samples = Tone(9000, channels, 22050);
            std::string path = dir.Write("seek.wav", adpcm ? AdpcmWav(channels, 22050, samples)
                                                           : PcmWav(channels, 22050, samples));
            Decoded whole = Decode(path);
            ASSERT_EQ(whole.result, kWaveOk);
            std::unique_ptr<WaveFile> file;
            ASSERT_EQ(WaveFile::Open(HeldFile::Open(path), file), kWaveOk);
            // In a later block than the first, not on a block's edge.
            const std::int64_t from = 5000;
            ASSERT_TRUE(file->Seek(from));
            // Sized for all 9000 frames, although only the 4000 after the seek remain.
            std::vector<std::int16_t> rest(static_cast<std::size_t>(9000 * channels));
            const std::int64_t got = file->Read(rest.data(), 9000);
            EXPECT_EQ(got, whole.frames() - from);
            rest.resize(static_cast<std::size_t>(got * channels));
            // Compared with the read-through samples from frame 5000 on, which is sample index
            // from * channels.
            EXPECT_TRUE(
                std::equal(rest.begin(), rest.end(), whole.samples.begin() + from * channels));
        }
    }
}

// How long a writer waits for a reader's demand at most: a deadline, never a measure.
constexpr auto kPatience = std::chrono::minutes(1);

TEST(PcmSoundTest, AFileStillBeingWrittenIsReadAsItGrows) {
    testkit::GameDir dir;
    const auto samples = Tone(100000, 2, 44100);
    const std::string bytes = AdpcmWav(2, 44100, samples);
    const std::string whole = dir.Write("whole.wav", bytes);
    const std::string path = dir.path() + "growing.wav";
    // The header and first blocks are written; the rest comes while the file is read.
    const std::size_t first = 64 * 1024 + 60;
    ASSERT_LT(first, bytes.size());
    // Begin announces the final size, which is why held->size() reports all the bytes before they
    // exist.
    auto writing = FileInProgress::Begin(path, bytes.size());
    testkit::WriteFile(path, bytes.substr(0, first));
    // Advance publishes how many bytes readers may use so far.
    writing->Advance(first);

    auto held = HeldFile::Open(path);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->size(), bytes.size()) << "the size the file will have";
    std::unique_ptr<WaveFile> file;
    ASSERT_EQ(WaveFile::Open(held, file), kWaveOk);
    EXPECT_EQ(file->shape().frames, 100000) << "the length is known at once";

    std::atomic<bool> written = false;
    std::stop_source readReturned;
    // The writer appends the rest only after the main thread's read has asked for bytes past those
    // published.
    std::thread writer([&] {
        // The rest comes once the read waits for it (the patience is only a deadline).
        EXPECT_TRUE(writing->AwaitDemand(kPatience, readReturned.get_token()))
            << "the read never waited";
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << bytes.substr(first);
        out.close();
        // Set before Advance, so once the read can go past the first bytes, written is already
        // true.
        written = true;
        writing->Advance(bytes.size());
        writing->End();
    });
    std::vector<std::int16_t> read(samples.size());
    EXPECT_EQ(file->Read(read.data(), 100000), 100000);
    // Stops the writer's wait if the read returned without ever waiting, so join does not sit out
    // the full patience.
    readReturned.request_stop();
    EXPECT_TRUE(written) << "the read went on before the rest was written";
    writer.join();
    EXPECT_EQ(read, Decode(whole).samples);
    // End removes the file from the in-progress registry.
    EXPECT_EQ(FileInProgress::Find(path), nullptr);
}

TEST(PcmSoundTest, AReadWaitingForAFileBeingWrittenGivesUpWhenStopped) {
    testkit::GameDir dir;
    const std::string bytes = PcmWav(1, 22050, Tone(100000, 1, 22050));
    const std::string path = dir.path() + "stalled.wav";
    auto writing = FileInProgress::Begin(path, bytes.size());
    testkit::WriteFile(path, bytes.substr(0, 80000));
    writing->Advance(80000);

    std::stop_source release;
    std::unique_ptr<WaveFile> file;
    // The release token lets a read that is waiting for bytes that never come give up.
    ASSERT_EQ(WaveFile::Open(HeldFile::Open(path), file, release.get_token()), kWaveOk);
    // Frame 90000 starts at byte 44 + 180000, past the 80000 bytes written, so the read must wait.
    ASSERT_TRUE(file->Seek(90000));
    std::atomic<bool> stopped = false;
    std::stop_source readReturned;
    std::thread stopper([&] {
        EXPECT_TRUE(writing->AwaitDemand(kPatience, readReturned.get_token()))
            << "the read never waited";
        stopped = true;
        release.request_stop();
    });
    std::int16_t out[100];
    // Once the stopper releases it, the read returns 0 frames rather than partial data.
    EXPECT_EQ(file->Read(out, 100), 0) << "nothing past what was written";
    readReturned.request_stop();
    EXPECT_TRUE(stopped) << "the read went on before it was stopped";
    stopper.join();
}

// A PCM sound of the given samples as a file opened for reading.
std::unique_ptr<WaveFile> PcmFile(testkit::GameDir& dir, int channels,
                                  const std::vector<std::int16_t>& samples) {
    // The rate is 8000; if Open fails, the expectation fails and the returned pointer is empty.
    std::unique_ptr<WaveFile> file;
    EXPECT_EQ(WaveFile::Open(
                  HeldFile::Open(dir.Write("source.wav", PcmWav(channels, 8000, samples))), file),
              kWaveOk);
    return file;
}

TEST(PcmSourceTest, HandsOutWholeFramesFromTheStartFrameThenSilence) {
    testkit::GameDir dir;
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 20; ++i) samples.push_back(static_cast<std::int16_t>(i + 1));
    // 20 samples in stereo make 10 frames, and frame 6 holds samples 12 and 13, which have the
    // values 13 and 14.
    PcmSource source(PcmFile(dir, 2, samples), 6, 3);  // frames 6..9, then three silent frames

    // Four real frames and three silent ones, 4 bytes each, make 28 bytes.
    EXPECT_EQ(source.bytesAvailable(), (4 + 3) * 4);
    char buffer[64];
    // Asked for less than two frames, it gives one whole frame.
    ASSERT_EQ(source.read(buffer, 7), 4);
    std::int16_t first[2];
    std::memcpy(first, buffer, 4);
    EXPECT_EQ(first[0], 13);
    EXPECT_EQ(first[1], 14);

    // The six frames left, 24 bytes, fit in the 64-byte buffer, and the last three are zeros.
    ASSERT_EQ(source.read(buffer, sizeof buffer), 6 * 4);
    std::int16_t rest[12];
    std::memcpy(rest, buffer, sizeof rest);
    const std::int16_t expected[12] = {15, 16, 17, 18, 19, 20, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(rest, rest + 12, expected));
    EXPECT_TRUE(source.atEnd());
    EXPECT_EQ(source.read(buffer, sizeof buffer), 0);
}

TEST(PcmSourceTest, AStartBeyondTheEndGivesOnlyTheSilence) {
    testkit::GameDir dir;
    // Frame 50 is past the 10 frames the file has, so only the 2 silent mono frames come out, 4
    // zero bytes.
    PcmSource source(PcmFile(dir, 1, std::vector<std::int16_t>(10, 7)), 50, 2);
    EXPECT_EQ(source.readAll(), QByteArray(4, '\0'));
}

TEST(PcmSourceTest, AFileThatEndsEarlyIsMadeUpWithSilence) {
    // The header promises 1000 frames; the file holds 600.
    testkit::GameDir dir;
    std::string bytes = PcmWav(1, 8000, std::vector<std::int16_t>(1000, 9));
    // The header still says 1000 frames, but 44 + 1200 bytes leave only 600.
    bytes.resize(44 + 600 * 2);
    std::unique_ptr<WaveFile> file;
    ASSERT_EQ(WaveFile::Open(HeldFile::Open(dir.Write("short.wav", bytes)), file), kWaveOk);
    const std::int64_t promised = file->shape().frames;
    // Start 0 and no trailing silence, so every zero heard comes from the frames missing from the
    // file.
    PcmSource source(std::move(file), 0, 0);
    const QByteArray all = source.readAll();
    ASSERT_EQ(all.size(), promised * 2) << "the output keeps the sound's time";
    std::vector<std::int16_t> heard(static_cast<std::size_t>(promised));
    std::memcpy(heard.data(), all.data(), static_cast<std::size_t>(all.size()));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 9), 600);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 0), promised - 600);
}

}  // namespace
}  // namespace orvane
