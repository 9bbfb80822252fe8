#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

class FolderIndex;

// Paths as the game and its store write them: local, "\" or "/" between names, each name
// matched ignoring letter case (an exact match first), hidden names (a leading ".") never
// counted as files. A path that cannot be read matches nothing; these answer, never report.

// Whether the path matches at least one regular file that is not hidden. "*" and "?" are
// wildcards in the last name; a path ending in a separator asks whether that folder holds a
// file.
bool FileExists(std::string_view path);

// The actual local path of the regular, visible file the path names (no wildcards); nothing
// when there is none. With listings, each folder is listed once for many questions.
std::optional<std::string> FindFile(std::string_view path, FolderIndex* listings = nullptr);

// The folder that holds the path's last name, as spelled on disk ("x/y/" names the folder y
// itself); nothing when a folder on the way is missing.
std::optional<std::string> FindFolderOf(std::string_view path, FolderIndex* listings = nullptr);

}  // namespace orvane
