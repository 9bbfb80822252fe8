// Pictures read back from the BMP and PNG files the converters write, each by its own reader:
// BMP by its header fields, PNG through libpng, so that the two can be compared pixel by pixel.
#pragma once

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orvane::picturetest {

// A picture as a file holds it: rows top first without padding, one palette index or three
// bytes red, green, blue a pixel; the palette red, green, blue per entry.
struct FilePicture {
    bool ok = false;  // the file was read
    std::uint32_t width = 0, height = 0;
    bool indexed = false;
    int pngColourType = -1;  // PNG only
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::string pixels;
};

inline std::uint32_t Le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<std::uint8_t>(b[at + k]);
    return v;
}

// An uncompressed, bottom-up 8- or 24-bit BMP.
inline FilePicture ReadBmp(const std::string& bmp) {
    FilePicture p;
    if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0) return p;
    p.width = Le32(bmp, 18);
    p.height = Le32(bmp, 22);
    const int bits = static_cast<std::uint8_t>(bmp[28]);
    p.indexed = bits == 8;
    const std::size_t pixelBytes = p.indexed ? 1 : 3;
    if (p.indexed) {
        for (std::size_t k = 0; k < 256; ++k) {
            const std::size_t at = 54 + 4 * k;
            p.palette.push_back({static_cast<std::uint8_t>(bmp[at + 2]),
                                 static_cast<std::uint8_t>(bmp[at + 1]),
                                 static_cast<std::uint8_t>(bmp[at])});
        }
    }
    const std::size_t rowBytes = (p.width * pixelBytes + 3) / 4 * 4;
    const std::size_t start = Le32(bmp, 10);
    if (bmp.size() < start + rowBytes * p.height) return p;
    for (std::uint32_t row = 0; row < p.height; ++row) {
        const std::string stored =
            bmp.substr(start + (p.height - 1 - row) * rowBytes, p.width * pixelBytes);
        for (std::size_t x = 0; x < stored.size(); x += pixelBytes) {
            if (p.indexed) {
                p.pixels += stored[x];
            } else {
                p.pixels += {stored[x + 2], stored[x + 1], stored[x]};
            }
        }
    }
    p.ok = true;
    return p;
}

namespace detail {

struct PngSource {
    const std::string* bytes;
    std::size_t at = 0;
};

inline void ReadFromString(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->bytes->size() - source->at < length) png_error(png, "PNG ends early");
    std::memcpy(out, source->bytes->data() + source->at, length);
    source->at += length;
}

// Reads into p; false when libpng stopped. No local with a destructor lives across the jump
// point: what is read goes into p.
inline bool ReadPngInto(const std::string& bytes, FilePicture& p, png_structp png, png_infop info) {
    PngSource source{&bytes};
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &source, ReadFromString);
    png_read_info(png, info);
    p.width = png_get_image_width(png, info);
    p.height = png_get_image_height(png, info);
    p.pngColourType = png_get_color_type(png, info);
    p.indexed = p.pngColourType == PNG_COLOR_TYPE_PALETTE;
    if (png_get_bit_depth(png, info) != 8 || png_get_interlace_type(png, info) != 0) return false;
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) != 0) {
        for (int k = 0; k < count; ++k) {
            p.palette.push_back({colours[k].red, colours[k].green, colours[k].blue});
        }
    }
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    p.pixels.resize(rowBytes * p.height);
    for (std::uint32_t y = 0; y < p.height; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(p.pixels.data() + y * rowBytes), nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace detail

// An 8-bit PNG, not interlaced, decoded by libpng without transformations.
inline FilePicture ReadPng(const std::string& bytes) {
    FilePicture p;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info != nullptr) p.ok = detail::ReadPngInto(bytes, p, png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return p;
}

}  // namespace orvane::picturetest
