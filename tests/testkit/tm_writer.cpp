/*
 * Builds texture-set files for tests. BuildTm writes the "BIFF" header with the version and
 * palette count, then for each palette an object from PaletteBody followed by one object from
 * TextureBody per texture; AppendObject wraps each body in the header and trailer, whose size
 * field depends on the version. Bytes that readers skip are written through Unread.
 * GradientPalette makes colour lists for palettes.
 */
#include "testkit/tm_writer.h"

#include <algorithm>
#include <optional>

#include "testkit/bytes.h"

namespace orvane::testkit {

namespace {

constexpr std::uint8_t kUnread = 0xA5;

Bytes& Unread(Bytes& out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out.U8(kUnread);
    return out;
}

// Header of 12 unread bytes and the body size (plus 4 bytes in version 2), the body, 4 unread
// bytes and the child count; a texture's child count is not read either.
void AppendObject(Bytes& out, std::int32_t version, const std::string& body,
                  std::optional<std::int32_t> children) {
    // The size counts only the body, not the header or trailer bytes around it.
    Unread(out, 12).I32(static_cast<std::int32_t>(body.size()));
    if (version == 2) Unread(out, 4);
    out.Raw(body);
    Unread(out, 4);
    if (children) {
        out.I32(*children);
    } else {
        Unread(out, 4);
    }
}

std::string PaletteBody(const TmPaletteLayout& palette) {
    Bytes body;
    // The entry count, then red, green and blue as 16-bit values per entry, then bodyTail
    // unchanged.
    body.I32(static_cast<std::int32_t>(palette.colours.size()));
    for (const auto& c : palette.colours) body.I16(c[0]).I16(c[1]).I16(c[2]);
    return body.Raw(palette.bodyTail);
}

std::string TextureBody(const TmTextureLayout& texture) {
    Bytes body;
    // The length field counts one byte more than the name: 8 for "sun.bmp".
    body.I16(static_cast<std::int16_t>(texture.name.size() + 1)).CString(texture.name);
    Unread(body, 1).I32(texture.width).I32(texture.height);
    return Unread(body, 4).Raw(texture.pixels);
}

}  // namespace

std::string BuildTm(std::int32_t version, const std::vector<TmPaletteLayout>& palettes) {
    Bytes out;
    out.Raw("BIFF").I32(version);
    // 8 unread bytes, then the number of palette objects that follow.
    Unread(out, 8).I32(static_cast<std::int32_t>(palettes.size()));
    for (const TmPaletteLayout& palette : palettes) {
        // A palette's child count is its number of textures; textures pass nullopt, so their count
        // field is unread filler.
        AppendObject(out, version, PaletteBody(palette),
                     static_cast<std::int32_t>(palette.textures.size()));
        for (const TmTextureLayout& texture : palette.textures) {
            AppendObject(out, version, TextureBody(texture), std::nullopt);
        }
    }
    return out;
}

std::vector<std::array<std::int16_t, 3>> GradientPalette(int count, std::array<int, 3> from,
                                                         std::array<int, 3> to) {
    std::vector<std::array<std::int16_t, 3>> colours;
    for (int i = 0; i < count; ++i) {
        std::array<std::int16_t, 3> c{};
        for (int k = 0; k < 3; ++k) {
            // Integer steps truncated toward zero: count 3 from 0 to 255 gives 0, 127, 255. max(1,
            // count - 1) keeps count 1 from dividing by zero, giving just from; count 0 gives an
            // empty list.
            c[k] =
                static_cast<std::int16_t>(from[k] + (to[k] - from[k]) * i / std::max(1, count - 1));
        }
        colours.push_back(c);
    }
    return colours;
}

}  // namespace orvane::testkit
