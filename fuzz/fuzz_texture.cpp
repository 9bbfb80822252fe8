// A texture set: every texture listed, then each converted to a BMP and decoded to a picture.
#include <string>
#include <vector>

#include "base/game_error.h"
#include "convert/tm_texture.h"
#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    fuzz::WriteGameFile("set.tm", data, size);
    ByteRange entry = ByteRange::WholeFile(fuzz::GameFolder() + "set.tm");
    // Inputs without the texture-set magic end here, before any walk.
    if (!HasTmMagic(entry)) return 0;
    std::vector<std::string> names;
    // Names gathered before a walk throws are kept, so the textures listed ahead of a bad record
    // are still converted.
    try {
        WalkTm(entry, [&](const TmTextureRef& texture) {
            names.emplace_back(texture.name);
            return names.size() < 16;
        });
    } catch (const GameError&) {
    }
    for (const std::string& name : names) {
        // Each conversion has its own try, so a failed BMP still lets the picture decode run.
        try {
            TmTextureToBmp(entry, name);
        } catch (const GameError&) {
        }
        try {
            TmTexturePicture(entry, name);
        } catch (const GameError&) {
        }
    }
    return 0;
}
