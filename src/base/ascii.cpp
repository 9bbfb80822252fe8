/*
 * Implements the ASCII helpers with Lower as the only case rule, so only A to Z change case.
 * Decimal and hexadecimal parsing stop or fail at the first character they do not take. Formatting
 * looks digits up in two sixteen-character tables.
 */
#include "base/ascii.h"

namespace orvane::ascii {

namespace {
constexpr const char* kUpperDigits = "0123456789ABCDEF";
constexpr const char* kLowerDigits = "0123456789abcdef";
}  // namespace

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Lower(c);
    return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

std::uint64_t LeadingDecimal(std::string_view text) {
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Saturates before value * 10 + digit could pass UINT64_MAX. Text that is not a digit only
        // ends the loop, so "12ab" gives 12.
        if (value > (UINT64_MAX - 9) / 10) return UINT64_MAX;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

std::optional<std::uint8_t> HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    char lower = Lower(c);
    if (lower >= 'a' && lower <= 'f') return static_cast<std::uint8_t>(lower - 'a' + 10);
    return std::nullopt;
}

std::optional<std::uint32_t> HexValue(std::string_view digits) {
    // Eight hexadecimal digits fill exactly 32 bits, so the shifts below never push bits out.
    // Empty text gives nothing rather than 0.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        auto digit = HexDigitValue(c);
        if (!digit) return std::nullopt;
        // Each digit moves the earlier ones up four bits: for "1F", value becomes 1, then 0x10 |
        // 15 = 31.
        value = value << 4 | *digit;
    }
    return value;
}

void AppendHexByte(std::string& out, std::uint8_t byte, HexCase letters) {
    const char* digits = letters == HexCase::Upper ? kUpperDigits : kLowerDigits;
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 15]);
}

std::string HexNumber(std::uint32_t value, std::size_t minDigits) {
    std::string out;
    // A do-while runs at least once, so a value of 0 still gives "0". The digits come out lowest
    // first, so each one is inserted at the front.
    do {
        out.insert(out.begin(), kUpperDigits[value & 15]);
        value >>= 4;
    } while (value != 0);
    // Pads with zeros on the left: HexNumber(0x1F, 4) builds "1F", then "001F". A minDigits below
    // the digit count changes nothing.
    if (out.size() < minDigits) out.insert(out.begin(), minDigits - out.size(), '0');
    return out;
}

}  // namespace orvane::ascii
