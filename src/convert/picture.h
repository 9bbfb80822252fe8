#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_range.h"
#include "base/game_error.h"
#include "convert/zeroed_allocator.h"

namespace orvane {

// 256 colour-table entries of blue, green, red and a zero byte.
using ColourTable = std::array<std::uint8_t, 1024>;

// A decoded picture in the layout of a top-down device-independent bitmap: rows from the top,
// each padded with zeros to `stride` bytes (a multiple of 4). A true-colour picture has three
// bytes a pixel, blue, green, red; a window shows it without conversion, e.g. as
// QImage(pixels.data(), width, height, stride, QImage::Format_BGR888). An 8-bit picture (a
// texture) has one byte a pixel, an index into its palette, and keeps the palette, so that it
// shows, copies and saves as the 8-bit bitmap it is.
struct Picture {
    using Pixels = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

    int width = 0;
    int height = 0;
    int stride = 0;
    Pixels pixels;
    std::optional<ColourTable> palette;  // 8-bit pictures only

    bool empty() const { return width <= 0 || height <= 0; }
};

// The sides of a picture that a header gives, read without decoding its pixels.
struct PictureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Pictures are refused above these sizes, so that a forged header cannot make us allocate
// gigabytes: a side of more than 65,535 pixels, or more than 256 MiB of pixel rows.
inline constexpr std::int64_t kMaxPictureSide = 65535;
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{256} << 20;

// Bytes per row of a bitmap whose pixels take bitsPerPixel bits: rounded up to 4 bytes.
inline std::int64_t BitmapStride(std::int64_t width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Which picture limit a width x height bitmap (both above 0) with rows of stride bytes passes,
// in words for an error report; "" when it stays within them.
std::string PictureLimitPassed(std::int64_t width, std::int64_t height, std::int64_t stride);

// A picture refused for its size: a malformed-file error that names the limit it passes.
class PictureLimitError : public GameError {
public:
    using GameError::GameError;
};

// Throws PictureLimitError, naming the range's file and the offset of the size, when the
// bitmap passes a picture limit.
void RequirePictureLimits(const ByteRange& range, std::uint64_t sizeOffset, std::int64_t width,
                          std::int64_t height, std::int64_t stride);

}  // namespace orvane
