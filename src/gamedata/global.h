#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/member_tag.h"  // TagOffset, TagLength, MemberTag
#include "gamedata/game_origin.h"
#include "platform/error_report.h"  // ReportError
#include "platform/folder_index.h"

namespace orvane {

class Node;
class NodeTree;
class PlatformServices;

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
// key's first field), looked for in the install folder and then on each CD; "" when none.
std::string LocateGameFile(const GameLocation& location, std::string_view nameOrKey);
// The path a name or node key names in the install folder (where LocateGameFile looks first),
// for messages that say which file is missing.
std::string GameFilePath(const GameLocation& location, std::string_view nameOrKey);
// LocateGameFile for an entry that must be there: a missing file throws "File not found",
// naming the path looked for.
std::string RequireGameFile(const GameLocation& location, std::string_view nameOrKey);

// Whether a path (local, "\" or "/" between names, each name matched ignoring case) matches at
// least one regular file that is not hidden. "*" and "?" are wildcards in the last name; a path
// ending in a separator asks whether that folder holds a file. Never throws.
bool FileExists(std::string_view path);

// The lower-cased text after the last "."; the whole lower-cased name when there is no ".".
std::string FileExt(std::string_view name);

// Greys the node and answers false when its file cannot be located.
bool CheckNodeFile(NodeTree& tree, const GameLocation& location, Node* node);

// Whether a sound entry's header marks it stereo. Throws on a header without the field.
bool IsStereo(const GameLocation& location, const Node& node);

// The name with each of the nine characters that Windows file names cannot hold,
// " \ / : * ? < > |, replaced by "-". Record names become captions this way; SafeFileName
// (extract) builds on it for every caption that becomes a file name.
std::string ReplaceForbiddenCharacters(std::string_view name);

// Opens an existing file or folder with the desktop, handing it over by its absolute path; the
// shell's result (above 32 when handed over), 0 when the path matches nothing.
int ShellOpen(PlatformServices& services, std::string_view path);

}  // namespace orvane
