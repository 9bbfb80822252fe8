#pragma once

#include <cstdint>
#include <vector>

#include "convert/zeroed_allocator.h"

namespace orvane {

// A decoded true-colour picture in the layout of a top-down 24-bit device-independent bitmap:
// rows from the top, each pixel blue, green, red, each row padded with zeros to `stride` bytes
// (3 x width rounded up to a multiple of 4). A window shows it without conversion, e.g. as
// QImage(pixels.data(), width, height, stride, QImage::Format_BGR888).
struct Picture {
    using Pixels = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

    int width = 0;
    int height = 0;
    int stride = 0;
    Pixels pixels;

    bool empty() const { return width <= 0 || height <= 0; }
};

// Pictures are refused above these sizes, so that a forged header cannot make us allocate
// gigabytes.
inline constexpr std::int64_t kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{256} << 20;

// Bytes per row of a bitmap whose pixels take bitsPerPixel bits: rounded up to 4 bytes.
inline std::int64_t BitmapStride(std::int64_t width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Whether a width x height bitmap with rows of stride bytes stays within the picture limits.
inline bool WithinPictureLimits(std::int64_t width, std::int64_t height, std::int64_t stride) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           stride * height <= kMaxPictureBytes;
}

}  // namespace orvane
