/*
 * Checks picture sizes against the shared limits and puts the limit passed into words. The text is
 * either returned to callers or thrown together with the file position of the size.
 */
#include "convert/picture.h"

namespace orvane {

std::string PictureLimitPassed(std::int64_t width, std::int64_t height, std::int64_t stride) {
    const std::string size =
        "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    // Sides are tested first, so 65536 x 1 reports its side.
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        return size + " passes the limit of 65535 pixels a side";
    }
    // E.g. 20000 x 20000 at 24 bits: a stride of 60000 gives 1,200,000,000 bytes, past
    // 268,435,456.
    if (stride * height > kMaxPictureBytes) {
        return size + " needs " + std::to_string(stride * height) +
               " bytes, past the limit of 256 MiB of pixels";
    }
    return "";
}

void RequirePictureLimits(const ByteRange& range, std::uint64_t sizeOffset, std::int64_t width,
                          std::int64_t height, std::int64_t stride) {
    std::string passed = PictureLimitPassed(width, height, stride);
    if (passed.empty()) return;
    // The reported offset is the size field's place in the file: the range's offset plus
    // sizeOffset.
    throw PictureLimitError(
        kMalformedFile,
        MalformedFileError(range.fileName(), range.fileOffset() + sizeOffset, passed)
            .description());
}

}  // namespace orvane
