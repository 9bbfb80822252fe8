// XMG images: 2 x 2 pixel blocks over pairs of rows, coded as runs of difference, fill and raw
// blocks after a 28-byte header.
#include "convert/xmg_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace orvane {

namespace {

constexpr std::uint64_t kHeaderSize = 28;
constexpr std::uint64_t kFillOffset = 4;
constexpr std::uint64_t kWidthOffset = 8;
constexpr std::uint64_t kHeightOffset = 12;

constexpr std::size_t kDifferenceBlockSize = 6;
constexpr std::size_t kRawBlockSize = 12;
constexpr std::int64_t kBlockBytes = 6;  // two pixels of a row

// In the order of the one-byte control ranges 0x00, 0x40 and 0x80.
enum class BlockKind { Difference = 0, Fill = 1, Raw = 2 };

BlockKind KindOf(std::uint8_t control) {
    if (control < 0xC0) return static_cast<BlockKind>(control >> 6);
    if (control < 0xD0) return BlockKind::Difference;
    return control < 0xE0 ? BlockKind::Fill : BlockKind::Raw;
}

std::size_t BlockSize(BlockKind kind) {
    switch (kind) {
        case BlockKind::Difference:
            return kDifferenceBlockSize;
        case BlockKind::Raw:
            return kRawBlockSize;
        case BlockKind::Fill:
            break;
    }
    return 0;
}

// clamp(g + d - 127) for g + d in 0..510: a difference block's red or blue.
constexpr std::array<std::uint8_t, 511> MakeClampTable() {
    std::array<std::uint8_t, 511> table{};
    for (int i = 0; i < 511; ++i) table[i] = static_cast<std::uint8_t>(std::clamp(i - 127, 0, 255));
    return table;
}
constexpr auto kClamp = MakeClampTable();

inline void Put(std::uint8_t* pixel, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    pixel[0] = b;
    pixel[1] = g;
    pixel[2] = r;
}

// Where the block's four pixels go; a null pointer for a pixel outside the image.
struct BlockTarget {
    std::uint8_t* topLeft;
    std::uint8_t* topRight;
    std::uint8_t* bottomLeft;
    std::uint8_t* bottomRight;
};

class XmgDecoder {
public:
    XmgDecoder(const ByteRange& entry, Picture& picture)
        : picture_(picture),
          rowBytes_(3 * static_cast<std::int64_t>(picture.width)),
          fill_{entry.U8(kFillOffset), entry.U8(kFillOffset + 1), entry.U8(kFillOffset + 2)} {}

    // Runs from [data, end); ends when the stream ends or the image is full.
    void Run(const std::uint8_t* data, const std::uint8_t* end, const ProgressFn& progress);

private:
    // Decodes count blocks from data; returns how many were available in the stream.
    std::size_t DecodeRun(BlockKind kind, std::size_t count, const std::uint8_t* data,
                          const std::uint8_t* end);
    BlockTarget TargetAt(std::int64_t x) const;
    void DecodeBlock(BlockKind kind, const std::uint8_t* data, const BlockTarget& at) const;
    void DecodeInside(BlockKind kind, std::size_t count, const std::uint8_t* data);

    Picture& picture_;
    const std::int64_t rowBytes_;
    const std::array<std::uint8_t, 3> fill_;  // red, green, blue
    std::int64_t x_ = 0;                      // byte offset in the row, a multiple of 6
    std::int64_t y_ = 0;                      // top row of the current row pair
};

BlockTarget XmgDecoder::TargetAt(std::int64_t x) const {
    std::uint8_t* top = picture_.pixels.data() + y_ * picture_.stride;
    const bool bottomInside = y_ + 1 < picture_.height;
    const bool leftInside = x < rowBytes_;
    const bool rightInside = x + 3 < rowBytes_;
    std::uint8_t* bottom = top + picture_.stride;
    return {leftInside ? top + x : nullptr, rightInside ? top + x + 3 : nullptr,
            leftInside && bottomInside ? bottom + x : nullptr,
            rightInside && bottomInside ? bottom + x + 3 : nullptr};
}

void XmgDecoder::DecodeBlock(BlockKind kind, const std::uint8_t* data,
                             const BlockTarget& at) const {
    std::uint8_t* pixels[4] = {at.topLeft, at.topRight, at.bottomLeft, at.bottomRight};
    for (int i = 0; i < 4; ++i) {
        if (pixels[i] == nullptr) continue;
        switch (kind) {
            case BlockKind::Difference:
                Put(pixels[i], kClamp[data[i] + data[4]], data[i], kClamp[data[i] + data[5]]);
                break;
            case BlockKind::Fill:
                Put(pixels[i], fill_[0], fill_[1], fill_[2]);
                break;
            case BlockKind::Raw:
                Put(pixels[i], data[3 * i], data[3 * i + 1], data[3 * i + 2]);
                break;
        }
    }
}

// The common case: every pixel of the run lies inside the image, so no per-pixel checks.
void XmgDecoder::DecodeInside(BlockKind kind, std::size_t count, const std::uint8_t* data) {
    std::uint8_t* top = picture_.pixels.data() + y_ * picture_.stride + x_;
    std::uint8_t* bottom = top + picture_.stride;
    switch (kind) {
        case BlockKind::Difference:
            for (std::size_t i = 0; i < count; ++i, data += kDifferenceBlockSize) {
                const std::uint8_t* redOf = kClamp.data() + data[4];
                const std::uint8_t* blueOf = kClamp.data() + data[5];
                Put(top, redOf[data[0]], data[0], blueOf[data[0]]);
                Put(top + 3, redOf[data[1]], data[1], blueOf[data[1]]);
                Put(bottom, redOf[data[2]], data[2], blueOf[data[2]]);
                Put(bottom + 3, redOf[data[3]], data[3], blueOf[data[3]]);
                top += kBlockBytes;
                bottom += kBlockBytes;
            }
            break;
        case BlockKind::Fill: {
            const std::uint8_t pair[6] = {fill_[2], fill_[1], fill_[0],
                                          fill_[2], fill_[1], fill_[0]};
            for (std::size_t i = 0; i < count; ++i) {
                std::memcpy(top + i * kBlockBytes, pair, sizeof pair);
                std::memcpy(bottom + i * kBlockBytes, pair, sizeof pair);
            }
            break;
        }
        case BlockKind::Raw:
            for (std::size_t i = 0; i < count; ++i, data += kRawBlockSize) {
                Put(top, data[0], data[1], data[2]);
                Put(top + 3, data[3], data[4], data[5]);
                Put(bottom, data[6], data[7], data[8]);
                Put(bottom + 3, data[9], data[10], data[11]);
                top += kBlockBytes;
                bottom += kBlockBytes;
            }
            break;
    }
}

std::size_t XmgDecoder::DecodeRun(BlockKind kind, std::size_t count, const std::uint8_t* data,
                                  const std::uint8_t* end) {
    const std::size_t blockSize = BlockSize(kind);
    if (blockSize != 0) count = std::min(count, static_cast<std::size_t>(end - data) / blockSize);
    const std::int64_t runBytes = static_cast<std::int64_t>(count) * kBlockBytes;
    if (y_ + 1 < picture_.height && x_ + runBytes <= rowBytes_) {
        DecodeInside(kind, count, data);
    } else if (y_ < picture_.height) {
        for (std::size_t i = 0; i < count; ++i) {
            DecodeBlock(kind, data + i * blockSize,
                        TargetAt(x_ + static_cast<std::int64_t>(i) * kBlockBytes));
        }
    }
    x_ += runBytes;
    return count;
}

void XmgDecoder::Run(const std::uint8_t* data, const std::uint8_t* end,
                     const ProgressFn& progress) {
    int shown = -1;
    while (data < end && y_ < picture_.height) {
        const std::uint8_t control = *data++;
        const BlockKind kind = KindOf(control);
        std::size_t count = control & 0x3F;
        if (control >= 0xC0) {
            // Two-byte form: the control byte's low bits are the high part of the count.
            if (data >= end) break;
            const std::size_t high = control >= 0xE0 ? control - 0xE0 : control & 0x0F;
            count = high << 8 | *data++;
        }
        const std::size_t decoded = DecodeRun(kind, count, data, end);
        if (decoded < count) break;  // the stream ended inside the run
        data += decoded * BlockSize(kind);
        if (x_ >= rowBytes_) {
            x_ = 0;
            y_ += 2;
            // An odd height's last row pair ends past the image: the bar stops at 100.
            const int percent =
                static_cast<int>(std::min<std::int64_t>(100, y_ * 100 / picture_.height));
            if (progress && percent != shown) progress(shown = percent);
        }
    }
}

}  // namespace

std::optional<PictureSize> XmgPictureSize(const ByteRange& entry) {
    if (entry.size() < kHeaderSize) return std::nullopt;
    const std::int32_t width = entry.I32(kWidthOffset);
    const std::int32_t height = entry.I32(kHeightOffset);
    if (width <= 0 || height <= 0) return std::nullopt;
    RequirePictureLimits(entry, kWidthOffset, width, height, BitmapStride(width, 24));
    return PictureSize{width, height};
}

Picture DecodeXmg(const ByteRange& entry, const ProgressFn& progress) {
    const std::optional<PictureSize> size = XmgPictureSize(entry);
    if (!size) return {};
    const std::int64_t stride = BitmapStride(size->width, 24);

    // Black to start with, and sized once.
    Picture picture{size->width, size->height, static_cast<int>(stride),
                    Picture::Pixels(static_cast<std::size_t>(stride) * size->height), std::nullopt};
    XmgDecoder decoder(entry, picture);
    // The entry's last byte is not part of the run stream.
    const std::uint64_t streamEnd = std::max(kHeaderSize, entry.size() - 1);
    decoder.Run(entry.data() + kHeaderSize, entry.data() + streamEnd, progress);
    return picture;
}

}  // namespace orvane
