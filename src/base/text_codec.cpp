/*
 * Converts between the game's 8-bit text and QString one character per byte: bytes 0x80..0x9F go
 * through kHighControls, and every other byte keeps its own number as a code point. Encoding
 * reverses that and writes '?' for anything without a byte. The path helpers run the same two
 * conversions; ToLocalPath also turns backslashes into slashes and returns QString's UTF-8 form.
 */
#include "base/text_codec.h"

#include <array>

namespace orvane {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; 0 marks the five unassigned codes,
// which are kept as the C1 control of the same number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t DecodeByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F && kHighControls[b - 0x80] != 0) return kHighControls[b - 0x80];
    return b;
}

}  // namespace

QString DecodeText(std::string_view bytes) {
    // The result has exactly one QChar per byte, so it is filled by index; an empty view gives an
    // empty string.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[i] = QChar(DecodeByte(static_cast<unsigned char>(bytes[i])));
    }
    return text;
}

std::string EncodeText(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        char16_t u = c.unicode();
        // ASCII and 0xA0..0xFF map straight back, e.g. U+00E9 becomes byte 0xE9; everything else
        // searches the table, where a match at index i becomes byte 0x80 + i.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.push_back(static_cast<char>(u));
            continue;
        }
        char out = '?';
        for (std::size_t i = 0; i < kHighControls.size(); ++i) {
            // A zero slot matches only the C1 control of its own number, so such bytes survive a
            // decode and encode. A C1 control whose slot holds another character matches nothing
            // and becomes '?'.
            if (kHighControls[i] == u || (kHighControls[i] == 0 && u == 0x80 + i)) {
                out = static_cast<char>(0x80 + i);
                break;
            }
        }
        bytes.push_back(out);
    }
    return bytes;
}

std::string ToLocalPath(std::string_view gamePath) {
    QString text = DecodeText(gamePath);
    text.replace(QChar('\\'), QChar('/'));
    return text.toStdString();
}

std::string FromLocalPath(const std::string& localPath) {
    return EncodeText(QString::fromStdString(localPath));
}

}  // namespace orvane
