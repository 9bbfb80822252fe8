#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The library folders that a Steam libraryfolders.vdf lists, in file order: the "path" of each
// numbered entry, or an entry's own text in the older form ("1" "/mnt/games"). The text is
// Valve's key-value format: quoted strings with "\" escapes, braces, "//" comments. Damaged
// text gives the folders read before the damage.
std::vector<std::string> ParseLibraryFolders(std::string_view vdf);

// The Steam installations in a home folder (native and Flatpak; links to one installation count
// once) and, for each, its library folders: the installation itself first.
std::vector<std::string> FindSteamLibraries(const std::string& home, const std::string& dataHome);

}  // namespace orvane
