#pragma once

#include <string>
#include <vector>

#include "gamedata/game_files.h"
#include "platform/wine_prefixes.h"

namespace orvane {

// The game's key in the registry, and the value that holds its install folder.
inline constexpr const char* kGameRegistryKey = "Software\\Brandovar\\Velkin";
inline constexpr const char* kGameRootValue = "Root";

struct GameSearch {
    std::string gameFolder;  // a folder given for this run ("" for none): taken as it is
    DesktopFolders desktop = DesktopFolders::FromEnvironment();
    std::vector<std::string>* notes = nullptr;  // what the Wine search looked at, when given
};

// Finds the game without asking anything and without copying, and records where it came from:
// a folder given for this run; else the install folder recorded in the settings store; only
// without one there, the install folder recorded in a Wine prefix; else the root archive's copy
// in the program folder; else the root archive in the current folder or on a CD. Fills the CD
// list too. False when the root archive was found nowhere.
bool FindGame(GameLocation& location, const GameSearch& search);

// What "Orvane Path" says: the install folder, or that the game is not installed, followed by
// a line that says where the game's files come from.
std::string DescribeGamePath(const GameLocation& location);

}  // namespace orvane
