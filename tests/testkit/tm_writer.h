#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::testkit {

// One 8-bit texture: width x height palette indices, top row first.
struct TmTextureLayout {
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string pixels;
};

// A palette object (red, green, blue per entry; values outside 0..255 are written as given)
// and the textures drawn with it.
struct TmPaletteLayout {
    std::vector<std::array<std::int16_t, 3>> colours;
    std::vector<TmTextureLayout> textures;
    std::string bodyTail;  // bytes after the entries that readers skip
};

// A texture set: the "BIFF" header, then each palette object followed by its texture objects.
// Version 2 gives every object header 4 more bytes. Bytes that readers do not read are filled
// with 0xA5, so that reading one by mistake shows.
std::string BuildTm(std::int32_t version, const std::vector<TmPaletteLayout>& palettes);

// A palette of count entries running smoothly from one colour to another.
std::vector<std::array<std::int16_t, 3>> GradientPalette(int count, std::array<int, 3> from,
                                                         std::array<int, 3> to);

}  // namespace orvane::testkit
