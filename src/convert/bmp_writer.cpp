/*
 * Builds uncompressed 8-bit and 24-bit Windows bitmaps in memory. Each writer first checks the
 * sides against the picture limits and the input length against the sides. It then has
 * WriteHeaders emit both headers through LeWriter and appends the rows bottom-up. The size
 * functions compute the same totals from the sides alone.
 */
#include "convert/bmp_writer.h"

#include <stdexcept>

#include "convert/le_writer.h"

namespace orvane {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

void WriteHeaders(LeWriter& out, std::int32_t width, std::int32_t height, std::uint16_t bits,
                  std::uint32_t tableSize, std::uint32_t pixelBytes) {
    // Pixels start after both headers and any colour table: with the 1024-byte table of an 8-bit
    // bitmap that is byte 1078. The file-size field adds the pixel bytes to it.
    const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + tableSize;
    out.Text("BM").U32(pixelOffset + pixelBytes).U16(0).U16(0).U32(pixelOffset);
    out.U32(kInfoHeaderSize).I32(width).I32(height).U16(1).U16(bits);
    out.U32(0)   // no compression
        .U32(0)  // image size, optional when uncompressed
        .I32(0)
        .I32(0)  // resolution
        .U32(0)
        .U32(0);  // colours used, important colours: all
}

std::uint64_t BmpFileSize(PictureSize size, int bitsPerPixel, std::uint32_t tableSize) {
    // Uses the writers' stride rule. For 3 x 2 pixels at 8 bits the stride is 4 and there are 8
    // pixel bytes, so the file is 14 + 40 + 1024 + 8 = 1086 bytes.
    const auto stride = static_cast<std::uint64_t>(BitmapStride(size.width, bitsPerPixel));
    return kFileHeaderSize + kInfoHeaderSize + tableSize +
           stride * static_cast<std::uint64_t>(size.height);
}

void RequireWithinLimits(std::int64_t width, std::int64_t height, std::int64_t stride) {
    // Tested here because PictureLimitPassed expects both sides above 0.
    if (width <= 0 || height <= 0) throw std::length_error("bitmap without pixels");
    if (std::string passed = PictureLimitPassed(width, height, stride); !passed.empty()) {
        throw std::length_error(passed);
    }
}

}  // namespace

std::string Bmp8(std::int32_t width, std::int32_t height, const ColourTable& colours,
                 std::string_view indices) {
    const std::int64_t stride = BitmapStride(width, 8);
    RequireWithinLimits(width, height, stride);
    if (indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("index count does not match the bitmap size");
    }
    // The limits cap stride x height at 256 MiB, so the cast to 32 bits keeps the whole value.
    const auto pixelBytes = static_cast<std::uint32_t>(stride * height);
    std::string bmp;
    bmp.reserve(Bmp8FileSize({width, height}));
    LeWriter out(bmp);
    WriteHeaders(out, width, height, 8, static_cast<std::uint32_t>(colours.size()), pixelBytes);
    bmp.append(reinterpret_cast<const char*>(colours.data()), colours.size());
    // Zero to three zero bytes bring each row up to a multiple of 4, e.g. one byte for a width of
    // 3.
    const std::size_t padding = static_cast<std::size_t>(stride - width);
    // A positive height in the info header means bottom-up storage, so the last input row is
    // written first.
    for (std::int32_t row = height - 1; row >= 0; --row) {
        bmp.append(indices.substr(static_cast<std::size_t>(row) * width, width));
        bmp.append(padding, '\0');
    }
    return bmp;
}

std::string Bmp24(const Picture& picture) {
    RequireWithinLimits(picture.width, picture.height, picture.stride);
    if (picture.palette) throw std::invalid_argument("an 8-bit picture is not true colour");
    // The buffer must already be in bitmap layout because rows are copied whole, padding included:
    // a width of 5 has 15 bytes of colour in a stride of 16.
    if (picture.stride != BitmapStride(picture.width, 24) ||
        picture.pixels.size() != static_cast<std::size_t>(picture.stride) * picture.height) {
        throw std::invalid_argument("picture buffer does not match its size");
    }
    const auto pixelBytes = static_cast<std::uint32_t>(picture.pixels.size());
    std::string bmp;
    bmp.reserve(Bmp24FileSize({picture.width, picture.height}));
    LeWriter out(bmp);
    WriteHeaders(out, picture.width, picture.height, 24, 0, pixelBytes);
    const auto* rows = reinterpret_cast<const char*>(picture.pixels.data());
    for (int row = picture.height - 1; row >= 0; --row) {
        bmp.append(rows + static_cast<std::size_t>(row) * picture.stride, picture.stride);
    }
    return bmp;
}

std::uint64_t Bmp8FileSize(PictureSize size) {
    // The table size passed here is what Bmp8 appends, so the estimate matches the file.
    return BmpFileSize(size, 8, sizeof(ColourTable));
}

std::uint64_t Bmp24FileSize(PictureSize size) {
    return BmpFileSize(size, 24, 0);
}

}  // namespace orvane
