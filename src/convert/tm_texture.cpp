// Texture sets: a tree of objects whose root objects are palettes and whose second-level
// objects are 8-bit textures drawn with their parent's palette.
#include "convert/tm_texture.h"

#include "convert/bmp_writer.h"
#include "convert/picture.h"

namespace orvane {

namespace {

constexpr std::string_view kMagic = "BIFF";
constexpr std::uint64_t kVersionOffset = 4;
constexpr std::uint64_t kRootCountOffset = 16;
constexpr std::uint64_t kFirstObject = 20;

// Object header: 12 bytes not read, then the body size; version 2 adds 4 more bytes.
constexpr std::uint64_t kBodySizeOffset = 12;
constexpr std::uint64_t kBodyOffset = 16;
constexpr std::uint64_t kVersion2Extra = 4;
// After the body: 4 bytes not read, then the child count (read for palettes only).
constexpr std::uint64_t kChildCountAfterBody = 4;
constexpr std::uint64_t kObjectTail = 8;

constexpr std::int32_t kMaxPaletteEntries = 256;
constexpr std::uint64_t kPaletteEntrySize = 6;

struct ObjectLayout {
    std::uint64_t headerSize;

    // The body's start and the position after the object's tail.
    std::pair<std::uint64_t, std::uint64_t> Read(const ByteRange& entry, std::uint64_t at) const {
        std::int32_t size = entry.I32(at + kBodySizeOffset);
        if (size < 0) entry.Fail(at + kBodySizeOffset, "negative object body size");
        std::uint64_t body = at + headerSize;
        return {body, body + static_cast<std::uint64_t>(size) + kObjectTail};
    }
};

std::int32_t NonNegative(const ByteRange& entry, std::uint64_t at, const char* what) {
    std::int32_t value = entry.I32(at);
    if (value < 0) entry.Fail(at, std::string("negative ") + what);
    return value;
}

ColourTable ReadColourTable(const ByteRange& entry, std::uint64_t paletteBody) {
    std::int32_t count = NonNegative(entry, paletteBody, "palette entry count");
    if (count > kMaxPaletteEntries) {
        entry.Fail(paletteBody,
                   "palette of " + std::to_string(count) + " entries has more than 256");
    }
    ColourTable table{};
    std::uint64_t at = paletteBody + 4;
    entry.Require(at, static_cast<std::uint64_t>(count) * kPaletteEntrySize, "palette");
    for (std::int32_t k = 0; k < count; ++k) {
        for (int channel = 0; channel < 3; ++channel) {
            std::int16_t value = entry.I16(at + 2 * channel);
            if (value < 0 || value > 255) {
                entry.Fail(at + 2 * channel,
                           "colour value " + std::to_string(value) + " outside 0..255");
            }
            // The table holds blue, green, red; the palette red, green, blue.
            table[4 * k + 2 - channel] = static_cast<std::uint8_t>(value);
        }
        at += kPaletteEntrySize;
    }
    return table;
}

}  // namespace

bool HasTmMagic(const ByteRange& entry) {
    return entry.size() >= kMagic.size() && entry.Bytes(0, kMagic.size()) == kMagic;
}

void WalkTm(const ByteRange& entry, const std::function<bool(const TmTextureRef&)>& visit) {
    // Only version 2 has the extra header field.
    const ObjectLayout layout{kBodyOffset + (entry.I32(kVersionOffset) == 2 ? kVersion2Extra : 0)};
    const std::int32_t paletteCount = NonNegative(entry, kRootCountOffset, "palette count");
    std::uint64_t at = kFirstObject;
    // Every object takes at least 24 bytes and every read is checked, so forged counts end in
    // an error at the end of the entry rather than in a long loop.
    for (std::int32_t p = 0; p < paletteCount; ++p) {
        auto [paletteBody, afterPalette] = layout.Read(entry, at);
        const std::int32_t textures =
            NonNegative(entry, afterPalette - kObjectTail + kChildCountAfterBody, "texture count");
        at = afterPalette;
        for (std::int32_t t = 0; t < textures; ++t) {
            auto [body, afterTexture] = layout.Read(entry, at);
            std::int16_t nameLength = entry.I16(body);
            if (nameLength < 1) {
                entry.Fail(body,
                           "texture name length " + std::to_string(nameLength) + " is below 1");
            }
            std::string_view name =
                entry.Bytes(body + 2, static_cast<std::uint64_t>(nameLength) - 1);
            if (!visit({name, paletteBody, body})) return;
            at = afterTexture;
        }
    }
}

namespace {

// The first texture named name in file order.
std::optional<TmTextureRef> FindTexture(const ByteRange& entry, std::string_view name) {
    std::optional<TmTextureRef> found;
    WalkTm(entry, [&](const TmTextureRef& texture) {
        if (texture.name != name) return true;
        found = texture;
        return false;
    });
    return found;
}

// Width and height follow the name, its zero byte and one byte that is not read.
std::uint64_t SizeOffset(const ByteRange& entry, const TmTextureRef& texture) {
    return texture.body + static_cast<std::uint64_t>(entry.I16(texture.body)) + 3;
}

// The texture's sides, checked to hold pixels within the picture limits.
PictureSize CheckedSize(const ByteRange& entry, std::uint64_t sizeAt) {
    const std::int32_t width = entry.I32(sizeAt);
    const std::int32_t height = entry.I32(sizeAt + 4);
    if (width <= 0 || height <= 0) {
        entry.Fail(sizeAt, "texture size " + std::to_string(width) + " x " +
                               std::to_string(height) + " holds no pixels");
    }
    RequirePictureLimits(entry, sizeAt, width, height, BitmapStride(width, 8));
    return {width, height};
}

}  // namespace

namespace {

// A texture's palette, sides and palette indices (top row first, without padding).
struct TextureBits {
    ColourTable colours;
    PictureSize size;
    std::string_view indices;
};

std::optional<TextureBits> ReadTexture(const ByteRange& entry, std::string_view name) {
    const std::optional<TmTextureRef> found = FindTexture(entry, name);
    if (!found) return std::nullopt;

    const ColourTable colours = ReadColourTable(entry, found->paletteBody);
    const std::uint64_t sizeAt = SizeOffset(entry, *found);
    const PictureSize size = CheckedSize(entry, sizeAt);
    const std::uint64_t pixelCount =
        static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
    return TextureBits{colours, size, entry.Bytes(sizeAt + 12, pixelCount)};
}

}  // namespace

std::optional<std::string> TmTextureToBmp(const ByteRange& entry, std::string_view name) {
    const std::optional<TextureBits> texture = ReadTexture(entry, name);
    if (!texture) return std::nullopt;
    return Bmp8(texture->size.width, texture->size.height, texture->colours, texture->indices);
}

std::optional<Picture> TmTexturePicture(const ByteRange& entry, std::string_view name) {
    const std::optional<TextureBits> texture = ReadTexture(entry, name);
    if (!texture) return std::nullopt;
    Picture picture;
    picture.width = texture->size.width;
    picture.height = texture->size.height;
    picture.stride = static_cast<int>(BitmapStride(picture.width, 8));
    picture.palette = texture->colours;
    picture.pixels.resize(static_cast<std::size_t>(picture.stride) * picture.height);
    const auto width = static_cast<std::size_t>(picture.width);
    for (std::size_t row = 0; row < static_cast<std::size_t>(picture.height); ++row) {
        texture->indices.copy(reinterpret_cast<char*>(picture.pixels.data()) + row * picture.stride,
                              width, row * width);
    }
    return picture;
}

std::optional<PictureSize> TmTextureSize(const ByteRange& entry, std::string_view name) {
    const std::optional<TmTextureRef> found = FindTexture(entry, name);
    if (!found) return std::nullopt;
    return CheckedSize(entry, SizeOffset(entry, *found));
}

}  // namespace orvane
