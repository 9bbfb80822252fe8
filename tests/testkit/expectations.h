#pragma once

// The files the converters must write, built here from the format tables on their own, without
// the converters' writers, so that tests compare against an independent reading.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "testkit/bytes.h"

namespace orvane::expect {

using testkit::Bytes;

// 8-bit bottom-up BMP; colours red, green, blue (at most 256).
inline std::string Bmp8(std::int32_t w, std::int32_t h,
                        const std::vector<std::array<std::int16_t, 3>>& colours,
                        const std::string& topDown) {
    const std::int32_t rowBytes = (w + 3) / 4 * 4;
    Bytes b;
    b.Raw("BM").U32(1078 + rowBytes * h).U16(0).U16(0).U32(1078);
    b.U32(40).I32(w).I32(h).U16(1).U16(8).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    for (int k = 0; k < 256; ++k) {
        if (k < static_cast<int>(colours.size())) {
            b.U8(static_cast<std::uint8_t>(colours[k][2]))
                .U8(static_cast<std::uint8_t>(colours[k][1]))
                .U8(static_cast<std::uint8_t>(colours[k][0]))
                .U8(0);
        } else {
            b.Zeros(4);
        }
    }
    for (std::int32_t row = h - 1; row >= 0; --row) {
        b.Raw(topDown.substr(static_cast<std::size_t>(row) * w, w)).Zeros(rowBytes - w);
    }
    return b;
}

// 24-bit bottom-up BMP of pixels given top row first, each pixel red, green, blue.
inline std::string Bmp24(std::int32_t w, std::int32_t h,
                         const std::vector<std::array<std::uint8_t, 3>>& topDown) {
    const std::int32_t rowBytes = (w * 3 + 3) / 4 * 4;
    Bytes b;
    b.Raw("BM").U32(54 + rowBytes * h).U16(0).U16(0).U32(54);
    b.U32(40).I32(w).I32(h).U16(1).U16(24).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    for (std::int32_t row = h - 1; row >= 0; --row) {
        for (std::int32_t x = 0; x < w; ++x) {
            const auto& p = topDown[static_cast<std::size_t>(row * w + x)];
            b.U8(p[2]).U8(p[1]).U8(p[0]);
        }
        b.Zeros(static_cast<std::size_t>(rowBytes - w * 3));
    }
    return b;
}

inline std::string PcmWav(std::uint16_t channels, std::uint32_t rate, const std::string& data) {
    const std::uint16_t align = channels * 2;
    return Bytes()
        .Raw("RIFF")
        .U32(36 + static_cast<std::uint32_t>(data.size()))
        .Raw("WAVE")
        .Raw("fmt ")
        .U32(16)
        .U16(1)
        .U16(channels)
        .U32(rate)
        .U32(rate * align)
        .U16(align)
        .U16(16)
        .Raw("data")
        .U32(static_cast<std::uint32_t>(data.size()))
        .Raw(data);
}

struct Adpcm {
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t blockAlign;
    std::uint16_t samplesPerBlock;
    std::uint32_t bytesPerSecond;
    std::uint32_t sampleCount;
    std::uint32_t dataLength;  // the data chunk's size field
};

inline std::string AdpcmWav(const Adpcm& f, const std::string& data) {
    return Bytes()
        .Raw("RIFF")
        .U32(52 + f.dataLength)
        .Raw("WAVE")
        .Raw("fmt ")
        .U32(20)
        .U16(0x11)
        .U16(f.channels)
        .U32(f.rate)
        .U32(f.bytesPerSecond)
        .U16(f.blockAlign)
        .U16(4)
        .U16(2)
        .U16(f.samplesPerBlock)
        .Raw("fact")
        .U32(4)
        .U32(f.sampleCount)
        .Raw("data")
        .U32(f.dataLength)
        .Raw(data);
}

// Stereo blocks of 2048 bytes rearranged byte by byte as the output table says; data is
// zero-padded to whole blocks first.
inline std::string StereoBlocks(std::string data) {
    data.resize((data.size() + 2047) / 2048 * 2048, '\0');
    std::string out = data;
    for (std::size_t block = 0; block < data.size(); block += 2048) {
        for (std::size_t g = block + 8; g < block + 2048; g += 8) {
            auto b = [&](int i) { return static_cast<std::uint8_t>(data[g + i]); };
            for (int j = 0; j < 4; ++j) {
                out[g + j] = static_cast<char>((b(2 * j + 1) & 0xF0) | (b(2 * j) >> 4));
                out[g + 4 + j] =
                    static_cast<char>(((b(2 * j + 1) & 0x0F) << 4) | (b(2 * j) & 0x0F));
            }
        }
    }
    return out;
}

}  // namespace orvane::expect
