#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::testkit {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The two control-byte forms: one byte (counts up to 63) or two bytes (counts up to 4095 for
// difference and fill runs, 8191 for raw runs).
enum class RunForm { Short, Long };

// Builds an XMG entry run by run, for streams made by hand.
class XmgBuilder {
public:
    XmgBuilder(std::int32_t width, std::int32_t height, Rgb fill);

    // Difference blocks: four greens, red difference + 127, blue difference + 127.
    XmgBuilder& Difference(const std::vector<std::array<std::uint8_t, 6>>& blocks,
                           RunForm form = RunForm::Short);
    XmgBuilder& Fill(int count, RunForm form = RunForm::Short);
    // Raw blocks: top-left, top-right, bottom-left, bottom-right.
    XmgBuilder& Raw(const std::vector<std::array<Rgb, 4>>& blocks, RunForm form = RunForm::Short);
    // Bytes put into the stream as they are.
    XmgBuilder& Stream(const std::string& bytes);

    // The header, the stream and one last byte that decoders do not read.
    std::string Build(std::uint8_t lastByte = 0x5A) const;

private:
    void Control(int base, int longBase, int count, RunForm form);
    std::int32_t width_, height_;
    Rgb fill_;
    std::string stream_;
};

enum class XmgQuality {
    Lossless,  // difference blocks only where they reproduce the pixels exactly
    Lossy,     // difference blocks also where they come within a few steps of the pixels
};

// Encodes a picture as XMG: in each row pair, fill blocks where all four pixels have the fill
// colour, difference blocks where the pixels share their red and blue differences from green,
// raw blocks otherwise; equal neighbours form runs, in both control forms.
std::string EncodeXmg(const QImage& image, Rgb fill, XmgQuality quality = XmgQuality::Lossless);

}  // namespace orvane::testkit
