#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// What the Save All Files dialog asks: every entry or only some types, and whether to walk
// into sub-folders.
struct SaveAllChoices {
    bool allFiles = true;
    bool pictures = true;
    bool audio = true;
    bool text = true;
    bool subfolders = false;

    // The saved choices string, five digits: "1" or "0" for "&All Files", then the states of
    // "&Pictures", "A&udio", "T&ext" and "&Include Subfolders".
    std::string ToString() const;
    // The choices a saved string holds; nothing unless it has exactly five characters. A
    // first digit other than "0" selects "&All Files"; a box is checked by "1".
    static std::optional<SaveAllChoices> FromString(std::string_view saved);

    // Whether a leaf entry with this caption is saved: every one, or those whose caption ends
    // in "bmp", "wav" or "txt" when that type is checked.
    bool Saves(const std::string& caption) const;

    bool operator==(const SaveAllChoices&) const = default;
};

}  // namespace orvane
