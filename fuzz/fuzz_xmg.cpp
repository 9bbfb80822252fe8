// An XMG image decoded; it throws only for a size past the picture limits, and the picture has
// the sides its header gives.
#include "convert/xmg_decoder.h"
#include "fuzz_game.h"

namespace {

// Pictures near the 256 MiB limit take a second each to zero and free under the sanitizers,
// which would leave the fuzzer a few inputs a second; the decoding loops are the same for
// smaller pictures, so large ones only have their header read.
constexpr std::int64_t kDecodedBytesLimit = std::int64_t{16} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    fuzz::WriteGameFile("image.xmg", data, size);
    const ByteRange entry = ByteRange::WholeFile(fuzz::GameFolder() + "image.xmg");
    try {
        const auto sides = XmgPictureSize(entry);
        if (sides && std::int64_t{sides->width} * 3 * sides->height > kDecodedBytesLimit) return 0;
        const Picture picture = DecodeXmg(entry, [](int percent) {
            if (percent < 0 || percent > 100) __builtin_trap();
        });
        const bool sameSides =
            sides ? picture.width == sides->width && picture.height == sides->height
                  : picture.empty();
        if (!sameSides) __builtin_trap();
    } catch (const PictureLimitError&) {
    }
    return 0;
}
