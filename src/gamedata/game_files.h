#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "gamedata/game_origin.h"
#include "platform/folder_index.h"

namespace orvane {

class Node;
class NodeTree;

// Where the game's files are looked for. Filled once at start-up, read afterwards.
struct GameLocation {
    std::string installFolder;         // local path ending in "/"; empty when not installed
    std::vector<std::string> cdRoots;  // mount points of the CD-ROM volumes, in mount order
    std::string localRootFolder;       // program folder + "/" when the root archive was copied
    GameOrigin origin = {};            // where the install folder or the root archive came from
    // Folder listings for matching names ignoring case; the browser forgets them at each load.
    mutable FolderIndex folders{};
};

inline constexpr const char* kRootArchive = "x.xarc";

// The local path of the first existing copy of the file that a name or node key names (the
// key's first field), looked for in the install folder and then on each CD; when there is
// none, "File not found" naming the path looked for (GameFilePath).
Result<std::string> LocateGameFile(const GameLocation& location, std::string_view nameOrKey);
// The path a name or node key names in the install folder (where LocateGameFile looks first),
// for messages that say which file is missing.
std::string GameFilePath(const GameLocation& location, std::string_view nameOrKey);

// Greys the node and answers false when its file cannot be located.
bool CheckNodeFile(NodeTree& tree, const GameLocation& location, Node* node);

}  // namespace orvane
