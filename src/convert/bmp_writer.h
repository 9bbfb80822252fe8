#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/picture.h"

namespace orvane {

// An uncompressed 8-bit Windows bitmap: the 14-byte file header, the 40-byte info header, the
// colour table, then the rows from the last to the first, each padded with zeros to a multiple
// of 4 bytes. indices holds width x height palette indices, top row first, without padding.
// The size must lie within the picture limits.
std::string Bmp8(std::int32_t width, std::int32_t height, const ColourTable& colours,
                 std::string_view indices);

// An uncompressed 24-bit Windows bitmap of a true-colour picture, rows stored bottom-up.
std::string Bmp24(const Picture& picture);

// The byte sizes of the files Bmp8 and Bmp24 write for a picture of that size, known without
// its pixels.
std::uint64_t Bmp8FileSize(PictureSize size);
std::uint64_t Bmp24FileSize(PictureSize size);

}  // namespace orvane
