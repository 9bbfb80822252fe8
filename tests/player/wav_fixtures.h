// WAV files for the player's tests, built in code: 16-bit PCM, and IMA ADPCM in 2048-byte
// blocks with a "fact" chunk, as the sound converter writes them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "testkit/bytes.h"

namespace orvane::playertest {

// Interleaved samples: a tone per channel, the second channel a fifth above the first so that
// swapped or mixed channels show.
inline std::vector<std::int16_t> Tone(int frames, int channels, int rate, double amplitude = 8000,
                                      double hz = 440) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            double w = 2 * std::numbers::pi * hz * (1 + 0.5 * c) * f / rate;
            samples[static_cast<std::size_t>(f) * channels + c] =
                static_cast<std::int16_t>(std::lround(amplitude * std::sin(w)));
        }
    }
    return samples;
}

inline std::string PcmWav(int channels, int rate, const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    testkit::Bytes b;
    b.Raw("RIFF").U32(36 + dataBytes).Raw("WAVE");
    b.Raw("fmt ").U32(16).U16(1).U16(channels).U32(rate).U32(rate * channels * 2);
    b.U16(channels * 2).U16(16);
    b.Raw("data").U32(dataBytes);
    for (std::int16_t s : samples) b.I16(s);
    return b;
}

// IMA ADPCM encoder, standard block layout: per channel a 4-byte header (first sample, step
// index, 0), then groups of 4 bytes per channel, 8 samples each, earlier sample in the low nibble.
class ImaEncoder {
public:
    std::uint8_t Encode(int sample) {
        int step = kSteps[index_];
        int diff = sample - predictor_;
        std::uint8_t nibble = 0;
        if (diff < 0) {
            nibble = 8;
            diff = -diff;
        }
        int delta = step >> 3;
        for (int bit = 4; bit > 0; bit >>= 1, step >>= 1) {
            if (diff >= step) {
                nibble |= bit;
                diff -= step;
                delta += step;
            }
        }
        predictor_ = std::clamp(predictor_ + ((nibble & 8) ? -delta : delta), -32768, 32767);
        index_ = std::clamp(index_ + kIndexShift[nibble & 7], 0, 88);
        return nibble;
    }
    void Restart(int sample) { predictor_ = sample; }
    int index() const { return index_; }

private:
    static constexpr std::array<int, 8> kIndexShift = {-1, -1, -1, -1, 2, 4, 6, 8};
    static constexpr std::array<int, 89> kSteps = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    int predictor_ = 0;
    int index_ = 0;
};

inline int SamplesPerBlock(int blockAlign, int channels) {
    return (blockAlign - 4 * channels) * 2 / channels + 1;
}

// The ADPCM blocks of the samples; the last block is filled up with silence.
inline std::string ImaBlocks(const std::vector<std::int16_t>& samples, int channels,
                             int blockAlign) {
    const int perBlock = SamplesPerBlock(blockAlign, channels);
    const std::size_t frames = samples.size() / channels;
    auto at = [&](std::size_t frame, int c) -> int {
        return frame < frames ? samples[frame * channels + c] : 0;
    };
    std::vector<ImaEncoder> encoders(channels);
    testkit::Bytes b;
    for (std::size_t first = 0; first < frames; first += perBlock) {
        for (int c = 0; c < channels; ++c) {
            encoders[c].Restart(at(first, c));
            b.I16(static_cast<std::int16_t>(at(first, c))).U8(encoders[c].index()).U8(0);
        }
        for (int group = 0; group < (perBlock - 1) / 8; ++group) {
            for (int c = 0; c < channels; ++c) {
                for (int pair = 0; pair < 4; ++pair) {
                    std::size_t f = first + 1 + group * 8 + pair * 2;
                    std::uint8_t low = encoders[c].Encode(at(f, c));
                    std::uint8_t high = encoders[c].Encode(at(f + 1, c));
                    b.U8(static_cast<std::uint8_t>(low | (high << 4)));
                }
            }
        }
    }
    return b;
}

struct AdpcmWavLayout {
    int channels = 1;
    int rate = 44100;
    std::vector<std::int16_t> samples;
    // The sample count of the "fact" chunk: the real frame count unless set; no chunk at all
    // when withFact is false.
    bool withFact = true;
    std::optional<std::uint32_t> fact;
    // The data chunk's size field: the blocks' size unless set (the converter writes the
    // sound's own byte count there, which may be short of the whole blocks that follow).
    std::optional<std::uint32_t> dataSize;
    int blockAlign = 2048;
};

inline std::string AdpcmWav(const AdpcmWavLayout& layout) {
    const std::string blocks = ImaBlocks(layout.samples, layout.channels, layout.blockAlign);
    const int perBlock = SamplesPerBlock(layout.blockAlign, layout.channels);
    const auto frames = static_cast<std::uint32_t>(layout.samples.size() / layout.channels);
    const std::uint32_t dataSize =
        layout.dataSize.value_or(static_cast<std::uint32_t>(blocks.size()));
    testkit::Bytes b;
    b.Raw("RIFF").U32((layout.withFact ? 52 : 40) + dataSize).Raw("WAVE");
    b.Raw("fmt ").U32(20).U16(0x11).U16(layout.channels).U32(layout.rate);
    b.U32(static_cast<std::uint32_t>(std::int64_t{layout.blockAlign} * layout.rate / perBlock));
    b.U16(layout.blockAlign).U16(4).U16(2).U16(perBlock);
    if (layout.withFact) b.Raw("fact").U32(4).U32(layout.fact.value_or(frames));
    b.Raw("data").U32(dataSize).Raw(blocks);
    return b;
}

inline AdpcmWavLayout AdpcmLayout(int channels, int rate, std::vector<std::int16_t> samples) {
    AdpcmWavLayout layout;
    layout.channels = channels;
    layout.rate = rate;
    layout.samples = std::move(samples);
    return layout;
}

inline std::string AdpcmWav(int channels, int rate, std::vector<std::int16_t> samples) {
    return AdpcmWav(AdpcmLayout(channels, rate, std::move(samples)));
}

// Frames in whole blocks, as a decoder that ignores "fact" counts them.
inline std::int64_t WholeBlockFrames(std::int64_t frames, int channels, int blockAlign = 2048) {
    const int perBlock = SamplesPerBlock(blockAlign, channels);
    return (frames + perBlock - 1) / perBlock * perBlock;
}

}  // namespace orvane::playertest
