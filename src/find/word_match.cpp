/*
 * Finds a word in text byte by byte, either exactly or through a fold table. The table maps each
 * capital byte to its small letter and every other byte to itself. The constructor folds the word
 * once, so Find folds only the text side, comparing each folded text byte with the stored word
 * byte.
 */
#include "find/word_match.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b) table[b] = static_cast<unsigned char>(b + 0x20);
    // Latin-1 capitals À..Þ, except the multiplication sign.
    for (int b = 0xC0; b <= 0xDE; ++b) {
        if (b != 0xD7) table[b] = static_cast<unsigned char>(b + 0x20);
    }
    // Windows-1252's own capitals: Š, Œ, Ž and Ÿ.
    table[0x8A] = 0x9A;
    table[0x8C] = 0x9C;
    table[0x8E] = 0x9E;
    table[0x9F] = 0xFF;
    return table;
}

constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

}  // namespace

WordMatcher::WordMatcher(std::string_view word, bool matchCase)
    : word_(word), matchCase_(matchCase) {
    if (!matchCase_) {
        for (char& ch : word_) ch = static_cast<char>(kFold[static_cast<unsigned char>(ch)]);
    }
}

std::optional<std::size_t> WordMatcher::Find(std::string_view text) const {
    // A word longer than the text cannot occur in it.
    if (word_.size() > text.size()) return std::nullopt;
    if (matchCase_) {
        std::size_t at = text.find(word_);
        if (at == std::string_view::npos) return std::nullopt;
        return at;
    }
    auto same = [](char a, char b) {
        return kFold[static_cast<unsigned char>(a)] == static_cast<unsigned char>(b);
    };
    auto at = std::search(text.begin(), text.end(), word_.begin(), word_.end(), same);
    // For an empty text, std::search returns begin, which is also end; the word check keeps an
    // empty word a match at 0.
    if (at == text.end() && !word_.empty()) return std::nullopt;
    return static_cast<std::size_t>(at - text.begin());
}

}  // namespace orvane
