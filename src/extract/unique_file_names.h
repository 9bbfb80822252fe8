#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace orvane {

// The longest file name a Linux folder holds, in bytes.
inline constexpr std::size_t kMaxNameBytes = 255;

// How a name splits into the part a number goes after and the part that stays at its end.
enum class NameShape {
    File,    // " (k)" goes before the extension; a leading dot belongs to the name
    Folder,  // the whole name is numbered: "walls.tm (2)"
};

// The names given out in one folder during one run (a Save All, a mounted folder's listing),
// in the order they are claimed. The first entry of a name keeps it; a later one gets " (k)",
// k the smallest number from 2 that gives a name not given out yet, compared as exact bytes.
// A name too long for the file system is cut at a character boundary, its extension kept.
// Claiming takes the same time however often a name was claimed before: the next number to
// try is remembered per name.
class UniqueFileNames {
public:
    // name: a safe file name in UTF-8 (SafeFileName), never empty. The name given out, which
    // counts as used from now on.
    std::string Claim(const std::string& name, NameShape shape = NameShape::File);

private:
    std::unordered_set<std::string> used_;
    // By the shape's letter and the name asked for: every number below it gave a used name.
    std::unordered_map<std::string, unsigned long long> nextNumber_;
};

}  // namespace orvane
