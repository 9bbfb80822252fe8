#pragma once

#include <string>

namespace orvane {

enum class FindDirection { Down, Up };

// What a search looks for and how. The word and texts are bytes in the game's 8-bit code page.
struct FindOptions {
    std::string word;
    FindDirection direction = FindDirection::Down;
    bool matchCase = false;
    // Also look in the text a node's tag carries (sound captions, texts, record data).
    bool searchTags = true;
};

}  // namespace orvane
