#pragma once

#include "extract/unique_file_names.h"

namespace orvane::mount {

using orvane::kMaxNameBytes;

// The names of one folder's entries, given out in the folder's order, as Save All names the
// files it writes: the first entry of a name keeps it, a later one is numbered " (2)",
// " (3)" ... before its extension (a folder's whole name counts as its stem).
class FolderNames {
public:
    // name: a safe file name in UTF-8, never empty.
    std::string Claim(const std::string& name, bool isFolder) {
        return names_.Claim(name, isFolder ? NameShape::Folder : NameShape::File);
    }

private:
    UniqueFileNames names_;
};

}  // namespace orvane::mount
