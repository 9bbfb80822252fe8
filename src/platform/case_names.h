#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

enum class PathKind { File, Folder };

class FolderIndex;

// The entry of a folder ("" for the current folder) with the given name, compared ignoring
// letter case as Windows does (an exact match first); its path, or nothing. Names starting with
// "." are hidden and never count as files. With listings, a folder is listed once for many
// questions; without, every question lists it.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, std::string_view name,
                                                 PathKind kind, FolderIndex* listings = nullptr);

}  // namespace orvane
