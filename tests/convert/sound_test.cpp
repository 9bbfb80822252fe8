// Sound entries: the text header of both kinds, the WAV files written from them, and the stereo
// block rearrangement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "base/game_error.h"
#include "convert/sound_header.h"
#include "convert/sound_wav.h"
#include "testkit/entry_of.h"
#include "testkit/expectations.h"
#include "testkit/game_dir.h"
#include "testkit/sound_writer.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using ::testing::HasSubstr;
using testkit::BuildAdpcmSoundEntry;
using testkit::BuildPcmSoundEntry;
using testkit::EntryOf;
using testkit::SoundEntryLayout;

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

// A header ends at a counted space after the zero byte, with a space directly after that byte not
// counted. Six counted spaces close a Pcm header and seven an Adpcm one, and the data starts right
// after the last of them. Among these cases only the magic "Sound", in that case, gives Pcm.
TEST(SoundHeader, HeadersEndAtTheCountedSpaceAfterTheZeroByte) {
    struct Case {
        const char* what;
        std::string entry;
        SoundFormat format;
        std::uint64_t dataOffset;
        std::vector<std::string> fields;
    };
    // Worked case: in "Sound name\0 88200 0 1 1 0 0 DATA" the zero byte sits at 10 and the space
    // at 11 is skipped. The counted spaces are at 17, 19, 21, 23, 25 and 27, so the data starts at
    // 28; the Adpcm line reaches its seventh at 32, giving 33. Fields split at every space, so a
    // double space makes an empty field and the zero byte stays in the field it ends.
    const std::vector<Case> cases = {
        {"sound kind",
         "Sound name\0 88200 0 1 1 0 0 DATA"s,
         SoundFormat::Pcm,
         28,
         {"Sound", "name\0"s, "88200", "0", "1", "1", "0", "0"}},
        {"adpcm kind",
         "A 2048 name\0 8178 0 0 1 0 0 4096 DATA"s,
         SoundFormat::Adpcm,
         33,
         {"A", "2048", "name\0"s, "8178", "0", "0", "1", "0", "0", "4096"}},
        {"a space right after the zero byte is not counted",
         "Sound\0 1  2 3 4 5 X"s,
         SoundFormat::Pcm,
         18,
         {"Sound\0"s, "1", "", "2", "3", "4", "5"}},
        {"no zero byte: counting starts at the second character",
         " 1 2 3 4 5 6 7 8"s,
         SoundFormat::Adpcm,
         15,
         {"", "1", "2", "3", "4", "5", "6", "7"}},
        {"lower-case magic is the adpcm kind",
         "sound n\0 1 2 3 4 5 6 7 X"s,
         SoundFormat::Adpcm,
         23,
         {"sound", "n\0"s, "1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundHeader header = SoundHeader::Parse(EntryOf(c.entry));
        EXPECT_EQ(header.format(), c.format);
        EXPECT_EQ(header.dataOffset(), c.dataOffset);
        EXPECT_EQ(header.fields(), c.fields);
    }
}

TEST(SoundHeader, HeaderThatDoesNotEndWithin100BytesIsRefused) {
    // None of these ends within 100 bytes: the first has no zero byte and no space, the second's
    // zero byte is at offset 100, the third has only four counted spaces before offset 100, and
    // the empty one has nothing to count.
    const std::vector<std::string> entries = {
        "Sound" + std::string(300, 'x'),
        "Sound name" + std::string(90, 'x') + "\0 1 2 3 4 5 6 "s,  // zero byte at 100
        "Sound name\0 1 2 3 4 5"s + std::string(200, 'x') + " ",
        "",
    };
    for (const std::string& entry : entries) {
        try {
            // The bytes after the entry hold enough spaces to finish each of these headers, so
            // each refusal also shows the parser stays inside the entry.
            SoundHeader::Parse(EntryOf(entry, "", " 1 2 3 4 5 6 7 8 9 10"));
            ADD_FAILURE() << "accepted a header of " << entry.size() << " bytes";
        } catch (const GameError& e) {
            EXPECT_EQ(e.number(), kMalformedFile);
            EXPECT_THAT(e.description(), HasSubstr("does not end within its first 100 bytes"));
        }
    }
}

std::string Wav(const std::string& entry) {
    ByteRange range = EntryOf(entry);
    return SoundToWav(range, SoundHeader::Parse(range));
}

TEST(SoundWav, WavFilesFollowTheHeaderFields) {
    const std::string samples = RandomBytes(88200, 1);
    const std::string blocks = RandomBytes(4096, 2);
    const std::string odd = RandomBytes(4097, 3);
    auto adpcm = [](std::string stereo, std::string rate, std::string data,
                    std::string blockSize = "2048") {
        return BuildAdpcmSoundEntry(
            testkit::SoundLayout(stereo, rate, data).BlockSize(blockSize).SampleCount("8178"));
    };
    struct Case {
        const char* what;
        std::string entry;
        std::string expected;
    };
    // AdpcmWav takes channels, rate, block size, samples per block, bytes a second, sample count
    // and data size. Mono 2048-byte blocks give 2048 * 2 - 7 = 4089 samples and 44100 * 2048 /
    // 4089 = 22087 bytes a second, and stereo gives 4096 / 2 - 7 = 2041 and 44251. A rate flag of
    // 1 gives 44100, while 0, 2 and 01 give 22050.
    const std::vector<Case> cases = {
        {"pcm mono at 44100", BuildPcmSoundEntry(testkit::SoundLayout("0", "1", samples)),
         expect::PcmWav(1, 44100, samples)},
        {"pcm rate flag 0", BuildPcmSoundEntry(testkit::SoundLayout("0", "0", samples)),
         expect::PcmWav(1, 22050, samples)},
        {"pcm with the stereo flag: two channels",
         BuildPcmSoundEntry(testkit::SoundLayout("1", "1", samples)),
         expect::PcmWav(2, 44100, samples)},
        {"adpcm mono", adpcm("0", "1", blocks),
         expect::AdpcmWav({1, 44100, 2048, 4089, 22087, 8178, 4096}, blocks)},
        {"adpcm rate flag 2", adpcm("0", "2", blocks),
         expect::AdpcmWav({1, 22050, 2048, 4089, 11043, 8178, 4096}, blocks)},
        {"adpcm rate flag 01", adpcm("0", "01", blocks),
         expect::AdpcmWav({1, 22050, 2048, 4089, 11043, 8178, 4096}, blocks)},
        {"adpcm mono of 512-byte blocks", adpcm("0", "0", blocks, "512"),
         expect::AdpcmWav({1, 22050, 512, 1017, 11100, 8178, 4096}, blocks)},
        {"adpcm stereo", adpcm("1", "1", blocks),
         expect::AdpcmWav({2, 44100, 2048, 2041, 44251, 8178, 4096}, expect::StereoBlocks(blocks))},
        {"adpcm stereo of 4097 bytes: 3 whole blocks", adpcm("1", "1", odd),
         expect::AdpcmWav({2, 44100, 2048, 2041, 44251, 8178, 4097}, expect::StereoBlocks(odd))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Wav(c.entry), c.expected);
    }
}

// The data is two whole pieces plus 5000 bytes, so more than three pieces are expected. Each piece
// stays within kWavPieceBytes, size() is known before writing, and the pieces joined equal the
// file built in one go.
TEST(SoundWav, LongSoundsAreWrittenInBoundedPiecesThatMakeUpTheFile) {
    // More than two pieces of data, not a whole number of stereo blocks.
    const std::string data = RandomBytes(2 * kWavPieceBytes + 5000, 8);
    struct Case {
        const char* what;
        std::string entry;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"pcm", BuildPcmSoundEntry(testkit::SoundLayout("0", "1", data)),
         expect::PcmWav(1, 44100, data)},
        {"adpcm stereo",
         BuildAdpcmSoundEntry(testkit::SoundLayout("1", "1", data).SampleCount("8178")),
         expect::AdpcmWav(
             {2, 44100, 2048, 2041, 44251, 8178, static_cast<std::uint32_t>(data.size())},
             expect::StereoBlocks(data))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteRange range = EntryOf(c.entry);
        const SoundWav wav(range, SoundHeader::Parse(range));
        EXPECT_EQ(wav.size(), c.expected.size());
        std::string written;
        std::size_t pieces = 0;
        wav.Write([&](std::string_view piece) {
            EXPECT_LE(piece.size(), kWavPieceBytes);
            written.append(piece);
            ++pieces;
        });
        EXPECT_GT(pieces, 3u);
        EXPECT_EQ(written, c.expected);
    }
}

// The first 8 bytes pass through unchanged. In the group at 8..15 the high nibbles 2, 4, 6, 8, A,
// C, E, 0 fill the first four output bytes, two to a byte with the earlier in the low nibble
// (0x42, 0x86, 0xCA, 0x0E). The low nibbles 1, 3, 5, 7, 9, B, D, F fill the next four (0x31, 0x75,
// 0xB9, 0xFD).
TEST(SoundWav, StereoGroupsSplitIntoTheTwoChannels) {
    std::string block = RandomBytes(2048, 4);
    block.replace(8, 8, "\x21\x43\x65\x87\xA9\xCB\xED\x0F");
    std::string out(2048, '\0');
    RearrangeStereoBlock(reinterpret_cast<const std::uint8_t*>(block.data()),
                         reinterpret_cast<std::uint8_t*>(out.data()));
    EXPECT_EQ(out.substr(0, 8), block.substr(0, 8));
    EXPECT_EQ(out.substr(8, 8), "\x42\x86\xCA\x0E\x31\x75\xB9\xFD");
    EXPECT_EQ(out, expect::StereoBlocks(block));
}

// The 100 data bytes fill only part of one 2048-byte block while 4000 random bytes follow the
// entry, so the output from byte 60 on must match StereoBlocks of the 100 bytes alone.
TEST(SoundWav, LastStereoBlockTakesNothingFromBeyondTheEntry) {
    // The file goes on after the entry; the block's missing bytes are zeros, not those bytes.
    const std::string data = RandomBytes(100, 5);
    const std::string entry = BuildAdpcmSoundEntry(
        testkit::SoundLayout("1", "1", data).BlockSize("2048").SampleCount("100"));
    ByteRange range = EntryOf(entry, "", RandomBytes(4000, 6));
    std::string wav = SoundToWav(range, SoundHeader::Parse(range));
    EXPECT_EQ(wav.substr(60), expect::StereoBlocks(data));
}

// A channel flag of 70000 gives a channel count of 70001, which does not fit 16 bits, and 65536 is
// one past a 16-bit block size. 4294967296 is one past a 32-bit sample count. A twenty-digit
// length, beyond 64 bits, still reports running past the entry.
TEST(SoundWav, BrokenHeadersFailWithAClearError) {
    const std::string data = RandomBytes(64, 7);
    auto adpcm = [&](SoundEntryLayout layout) {
        layout.data = data;
        return BuildAdpcmSoundEntry(layout);
    };
    struct Case {
        const char* what;
        std::string entry;
        const char* message;
    };
    // In the last case the header closes at its seventh counted space, after the "7", so it holds
    // nine fields and lacks the data length that the message numbers field 9.
    const std::vector<Case> cases = {
        {"pcm length past the entry",
         BuildPcmSoundEntry(testkit::SoundLayout("0", "1", data).Length("65")),
         "runs past the end of the entry"},
        {"adpcm length past the entry",
         adpcm(testkit::SoundLayout("0", "1", "").Length("99999999999999999999")),
         "runs past the end of the entry"},
        {"block size 0", adpcm(testkit::SoundLayout("0", "1", "").BlockSize("0")), "too small"},
        {"stereo block size 7", adpcm(testkit::SoundLayout("1", "1", "").BlockSize("7")),
         "too small"},
        {"block size over 16 bits", adpcm(testkit::SoundLayout("0", "1", "").BlockSize("65536")),
         "block size 65536"},
        {"channel flag over 16 bits", BuildPcmSoundEntry(testkit::SoundLayout("70000", "1", data)),
         "channel count 70001"},
        {"sample count over 32 bits",
         adpcm(testkit::SoundLayout("0", "1", "").BlockSize("2048").SampleCount("4294967296")),
         "sample count"},
        {"no data length field", "A name\0 s 0 0 1 0 0 7 "s + data, "no field 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Wav(c.entry);
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_EQ(e.number(), kMalformedFile);
            EXPECT_THAT(e.description(), HasSubstr(c.message));
        }
    }
}

// All samples of a WAV file as libsndfile decodes them.
std::vector<short> Decoded(const std::string& wav) {
    // sf_open takes a path here, so the bytes go to a file in a GameDir first.
    testkit::GameDir dir;
    std::string path = dir.Write("sound.wav", wav);
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    if (sf == nullptr) {
        ADD_FAILURE() << sf_strerror(nullptr);
        return {};
    }
    // The buffer fits every frame of every channel and is then cut to what sf_read_short returned.
    // An open failure returns an empty vector, which the ASSERT_FALSE below turns into a stopped
    // test.
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    samples.resize(static_cast<std::size_t>(sf_read_short(sf, samples.data(), samples.size())));
    sf_close(sf);
    return samples;
}

// The entry carries stereo in the game's layout while the reference WAV wraps the encoder's blocks
// untouched, so equal libsndfile output shows the conversion undoes that layout. The mono run
// keeps the first half of the interleaved values.
TEST(SoundWav, GameStereoDecodesLikeTheAdpcmItWasMadeFrom) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 30000; ++i) {
        samples.push_back(static_cast<std::int16_t>(8000 * std::sin(i * 0.05)));   // left
        samples.push_back(static_cast<std::int16_t>(6000 * std::sin(i * 0.013)));  // right
    }
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::vector<std::int16_t> input = samples;
        if (channels == 1) input.resize(samples.size() / 2);
        testkit::AdpcmData adpcm = testkit::EncodeImaAdpcm(input, channels, 22050);
        SoundEntryLayout layout = testkit::SoundLayout(channels == 2 ? "1" : "0", "0", "")
                                      .BlockSize(std::to_string(adpcm.blockAlign))
                                      .SampleCount(std::to_string(adpcm.frames));
        layout.data = channels == 2 ? testkit::ToGameStereoLayout(adpcm.blocks) : adpcm.blocks;
        // The 22050 * blockAlign product is taken in 64 bits before dividing by the samples per
        // block.
        const auto spb = static_cast<std::uint16_t>(adpcm.blockAlign * 2 / channels - 7);
        std::string original = expect::AdpcmWav(
            {static_cast<std::uint16_t>(channels), 22050,
             static_cast<std::uint16_t>(adpcm.blockAlign), spb,
             static_cast<std::uint32_t>(std::uint64_t{22050} * adpcm.blockAlign / spb),
             static_cast<std::uint32_t>(adpcm.frames),
             static_cast<std::uint32_t>(adpcm.blocks.size())},
            adpcm.blocks);

        std::vector<short> converted = Decoded(Wav(BuildAdpcmSoundEntry(layout)));
        std::vector<short> expected = Decoded(original);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(converted, expected);
        // A peak above 4000 rules out both decodings being silence; the left input peaks near
        // 8000.
        EXPECT_GT(*std::max_element(converted.begin(), converted.end()), 4000);
    }
}

}  // namespace
}  // namespace orvane
