// An XMG image decoded; it throws only for a size past the picture limits.
#include "convert/xmg_decoder.h"
#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    fuzz::WriteGameFile("image.xmg", data, size);
    try {
        DecodeXmg(ByteRange::WholeFile(fuzz::GameFolder() + "image.xmg"), [](int percent) {
            if (percent < 0 || percent > 100) __builtin_trap();
        });
    } catch (const PictureLimitError&) {
    }
    return 0;
}
