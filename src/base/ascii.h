#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// ASCII text helpers for keys, tags and store values: bytes outside ASCII pass unchanged.
namespace orvane::ascii {

constexpr char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::string Lowered(std::string_view text);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The value of the text's leading decimal digits, 0 without any; saturates instead of wrapping.
std::uint64_t LeadingDecimal(std::string_view text);

// The value of 1 to 8 hexadecimal digits of either case, nothing else in the text.
std::optional<std::uint32_t> HexValue(std::string_view digits);
// The value of one hexadecimal digit of either case; nothing for another character.
std::optional<std::uint8_t> HexDigitValue(char c);

enum class HexCase { Upper, Lower };
// Appends the byte as two hexadecimal digits.
void AppendHexByte(std::string& out, std::uint8_t byte, HexCase letters = HexCase::Upper);
// The number in upper-case hexadecimal, without leading zeros beyond minDigits.
std::string HexNumber(std::uint32_t value, std::size_t minDigits = 1);

}  // namespace orvane::ascii
