#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Finds a word in texts, either exactly or ignoring letter case. Both are bytes in the game's
// code page (Windows-1252), whose accented capitals fold to their small letters as well, one
// byte to one byte, so positions in the folded text are positions in the text as it stands.
class WordMatcher {
public:
    WordMatcher(std::string_view word, bool matchCase);

    // The 0-based position of the word's first occurrence in text; an empty word occurs at 0.
    std::optional<std::size_t> Find(std::string_view text) const;
    std::size_t length() const { return word_.size(); }

private:
    std::string word_;  // folded unless case matters
    bool matchCase_;
};

}  // namespace orvane
