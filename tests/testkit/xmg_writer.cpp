/*
 * Writes XMG pictures for tests. EncodeXmg cuts the picture into 2x2 blocks by row pairs, has
 * Classify pick a fill, difference or raw block for each, and groups neighbours of one kind into
 * runs, each led by a one- or two-byte control. XmgBuilder holds the stream and its Build adds the
 * header and a last byte; its Difference, Fill and Raw methods write hand-made runs after Control
 * checks that the count fits its form, while EncodeXmg writes its controls itself and hands the
 * finished stream over through Stream.
 */
#include "testkit/xmg_writer.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "testkit/bytes.h"

namespace orvane::testkit {

namespace {

// A short control is base + count. A long control is long base + (count >> 8), then the low byte:
// 300 difference blocks give 0xC1 0x2C.
constexpr int kDifference = 0x00, kFill = 0x40, kRaw = 0x80;
constexpr int kDifferenceLong = 0xC0, kFillLong = 0xD0, kRawLong = 0xE0;
constexpr int kMaxShort = 63;

std::uint8_t Clamp(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// The four pixels of a block; pixels outside the picture repeat the nearest inside one.
std::array<Rgb, 4> BlockPixels(const QImage& image, int x, int y) {
    std::array<Rgb, 4> pixels;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the column and bit 1 the row, so i runs top-left, top-right,
        // bottom-left, bottom-right; on odd sizes the last column or row is repeated.
        int px = std::min(x + (i & 1), image.width() - 1);
        int py = std::min(y + (i >> 1), image.height() - 1);
        QRgb c = image.pixel(px, py);
        pixels[i] = {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                     static_cast<std::uint8_t>(qBlue(c))};
    }
    return pixels;
}

struct Block {
    int kind;
    std::string data;
};

Block Classify(const std::array<Rgb, 4>& p, Rgb fill, XmgQuality quality) {
    // Only exact equality with the fill colour counts, in both qualities.
    if (std::all_of(p.begin(), p.end(), [&](const Rgb& c) { return c == fill; })) {
        return {kFill, {}};
    }
    int sumR = 0, sumB = 0;
    for (const Rgb& c : p) {
        sumR += c.r - c.g;
        sumB += c.b - c.g;
    }
    // The mean difference rounded half away from zero: sumR 6 gives 2, -6 gives -2; the range
    // keeps dr + 127 inside one byte.
    const int dr = std::clamp((sumR + 2 * (sumR >= 0 ? 1 : -1)) / 4, -127, 128);
    const int db = std::clamp((sumB + 2 * (sumB >= 0 ? 1 : -1)) / 4, -127, 128);
    const int tolerance = quality == XmgQuality::Lossless ? 0 : 6;
    bool close = true;
    // Every pixel must come back from its green plus the shared differences, clamped to 0..255,
    // within the tolerance.
    for (const Rgb& c : p) {
        close = close && std::abs(Clamp(c.g + dr) - c.r) <= tolerance &&
                std::abs(Clamp(c.g + db) - c.b) <= tolerance;
    }
    std::string data;
    if (close) {
        // Six bytes: four greens, then the red and blue differences offset by 127.
        for (const Rgb& c : p) data.push_back(static_cast<char>(c.g));
        data.push_back(static_cast<char>(dr + 127));
        data.push_back(static_cast<char>(db + 127));
        return {kDifference, data};
    }
    // Twelve bytes: red, green, blue of each pixel in BlockPixels order.
    for (const Rgb& c : p)
        data += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
    return {kRaw, data};
}

int LongBase(int kind) {
    return kind == kDifference ? kDifferenceLong : kind == kFill ? kFillLong : kRawLong;
}

// Counts where a run is split: raw runs up to 8191 blocks, the others up to 4095.
int MaxLong(int kind) {
    return kind == kRaw ? 8191 : 4095;
}

}  // namespace

XmgBuilder::XmgBuilder(std::int32_t width, std::int32_t height, Rgb fill)
    : width_(width), height_(height), fill_(fill) {}

void XmgBuilder::Control(int base, int longBase, int count, RunForm form) {
    const int limit = longBase == kRawLong ? 8191 : 4095;
    // Negative counts and counts too large for the form throw; a count of 0 is accepted and gives
    // a bare control.
    if (count < 0 || count > (form == RunForm::Short ? kMaxShort : limit)) {
        throw std::invalid_argument("run count does not fit its control form");
    }
    if (form == RunForm::Short) {
        stream_.push_back(static_cast<char>(base + count));
    } else {
        // Example: Fill(70, Long) writes 0xD0 then 0x46.
        stream_.push_back(static_cast<char>(longBase + (count >> 8)));
        stream_.push_back(static_cast<char>(count & 0xFF));
    }
}

XmgBuilder& XmgBuilder::Difference(const std::vector<std::array<std::uint8_t, 6>>& blocks,
                                   RunForm form) {
    Control(kDifference, kDifferenceLong, static_cast<int>(blocks.size()), form);
    // The six bytes of each block go in as given, without checks.
    for (const auto& b : blocks) stream_.append(reinterpret_cast<const char*>(b.data()), b.size());
    return *this;
}

XmgBuilder& XmgBuilder::Fill(int count, RunForm form) {
    Control(kFill, kFillLong, count, form);
    return *this;
}

XmgBuilder& XmgBuilder::Raw(const std::vector<std::array<Rgb, 4>>& blocks, RunForm form) {
    Control(kRaw, kRawLong, static_cast<int>(blocks.size()), form);
    for (const auto& block : blocks) {
        for (const Rgb& c : block) {
            stream_ += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
        }
    }
    return *this;
}

XmgBuilder& XmgBuilder::Stream(const std::string& bytes) {
    stream_ += bytes;
    return *this;
}

std::string XmgBuilder::Build(std::uint8_t lastByte) const {
    Bytes out;
    // Header: "XMG1", the fill colour, one 0xA5 byte, width, height and 12 zero bytes.
    out.Raw("XMG1").U8(fill_.r).U8(fill_.g).U8(fill_.b).U8(0xA5);
    out.I32(width_).I32(height_).Zeros(12);
    return out.Raw(stream_).U8(lastByte);
}

std::string EncodeXmg(const QImage& image, Rgb fill, XmgQuality quality) {
    XmgBuilder builder(image.width(), image.height(), fill);
    std::string stream;
    for (int y = 0; y < image.height(); y += 2) {
        // Runs never cross a row pair.
        std::vector<Block> row;
        for (int x = 0; x < image.width(); x += 2) {
            row.push_back(Classify(BlockPixels(image, x, y), fill, quality));
        }
        // A run grows while blocks keep the kind and stay under MaxLong, so 5000 fill blocks in
        // one row pair become runs of 4095 and 905.
        for (std::size_t i = 0; i < row.size();) {
            std::size_t end = i;
            const int kind = row[i].kind;
            while (end < row.size() && row[end].kind == kind &&
                   static_cast<int>(end - i) < MaxLong(kind)) {
                ++end;
            }
            const int count = static_cast<int>(end - i);
            // Counts up to 63 take the one-byte control, larger ones the two-byte form.
            if (count <= kMaxShort) {
                stream.push_back(static_cast<char>(kind + count));
            } else {
                stream.push_back(static_cast<char>(LongBase(kind) + (count >> 8)));
                stream.push_back(static_cast<char>(count & 0xFF));
            }
            for (; i < end; ++i) stream += row[i].data;
        }
    }
    // The stream goes in unchecked, followed by Build's default last byte.
    return builder.Stream(stream).Build();
}

}  // namespace orvane::testkit
