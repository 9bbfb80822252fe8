#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/byte_range.h"
#include "convert/picture.h"

namespace orvane {

// A texture found while walking a texture set: its name and where its palette object's body
// and its own body start, relative to the entry.
struct TmTextureRef {
    std::string_view name;
    std::uint64_t paletteBody = 0;
    std::uint64_t body = 0;
};

// Whether the entry starts with the texture-set magic "BIFF".
bool HasTmMagic(const ByteRange& entry);

// Visits every texture of a texture set in file order, palette object by palette object, until
// visit returns false. Throws a malformed-file error for a broken layout; textures visited
// before the fault have been visited.
void WalkTm(const ByteRange& entry, const std::function<bool(const TmTextureRef&)>& visit);

// The texture named name (exact, case-sensitive; the first in file order) as an 8-bit BMP;
// nothing when no texture has that name. Throws for a broken texture or palette.
std::optional<std::string> TmTextureToBmp(const ByteRange& entry, std::string_view name);

// The same texture as an 8-bit picture with its palette, decoded in memory: the pixels and
// colours of the bitmap TmTextureToBmp writes. Nothing when no texture has that name.
std::optional<Picture> TmTexturePicture(const ByteRange& entry, std::string_view name);
// The sides of the texture named name, as TmTextureToBmp finds it and checks them, read
// without its palette or pixels; nothing when no texture has that name.
std::optional<PictureSize> TmTextureSize(const ByteRange& entry, std::string_view name);

}  // namespace orvane
