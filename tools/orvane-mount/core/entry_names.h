#pragma once

#include <string>
#include <unordered_set>

namespace orvane::mount {

// The longest file name a Linux folder holds, in bytes.
inline constexpr std::size_t kMaxNameBytes = 255;

// The names of one folder's entries, given out in the folder's order. The first entry of a name
// keeps it; a later one is numbered " (2)", " (3)" ... before its extension (a folder's whole
// name counts as its stem). A name too long for the file system is shortened at a character
// boundary, its extension kept.
class FolderNames {
public:
    // name: a safe file name in UTF-8, never empty.
    std::string Claim(const std::string& name, bool isFolder);

private:
    std::unordered_set<std::string> taken_;
};

}  // namespace orvane::mount
