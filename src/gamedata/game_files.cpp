/*
 * Maps tree keys and names to files on disk. The part before "|" names the file, which is tried
 * under the install folder, then under each CD root in order. The root archive comes from the
 * local root folder when one is set. Rooted names and ".." steps are refused.
 */
#include "gamedata/game_files.h"

#include <optional>
#include <utility>

#include "base/game_error.h"
#include "base/text_codec.h"
#include "gamedata/node_tree.h"
#include "platform/file_match.h"

namespace orvane {

namespace {

// Keys name files below the game's folders; a rooted name or a ".." step in a resource tree's
// string would reach any file on the machine.
bool LeavesGameFolder(std::string_view name) {
    // The caller rejects an empty name first, so front() has a character.
    if (name.front() == '\\' || name.front() == '/') return true;
    std::size_t begin = 0;
    // Running until begin passes size tests the last segment too; "a\..\b" gives a, .., b and is
    // refused, while "..x" is not.
    while (begin <= name.size()) {
        std::size_t end = name.find_first_of("\\/", begin);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(begin, end - begin) == "..") return true;
        begin = end + 1;
    }
    return false;
}

std::optional<std::string> FindGameFile(const GameLocation& location, std::string_view nameOrKey) {
    if (nameOrKey == kRootArchive && !location.localRootFolder.empty()) {
        return FindFile(location.localRootFolder + kRootArchive, &location.folders);
    }
    std::string_view name = nameOrKey.substr(0, nameOrKey.find('|'));
    // Everything after "|" names something inside the file, so it plays no part in the lookup.
    if (name.empty() || LeavesGameFolder(name)) return std::nullopt;
    if (auto found = FindFile(location.installFolder + ToLocalPath(name), &location.folders))
        return found;
    for (const std::string& root : location.cdRoots) {
        if (auto found = FindFile(root + "/" + ToLocalPath(name), &location.folders)) return found;
    }
    return std::nullopt;
}

}  // namespace

Result<std::string> LocateGameFile(const GameLocation& location, std::string_view nameOrKey) {
    if (auto found = FindGameFile(location, nameOrKey)) return std::move(*found);
    return FileNotFoundError(GameFilePath(location, nameOrKey));
}

std::string GameFilePath(const GameLocation& location, std::string_view nameOrKey) {
    if (nameOrKey == kRootArchive && !location.localRootFolder.empty()) {
        return location.localRootFolder + kRootArchive;
    }
    // The reported path is the install-folder one even when CD roots were searched too.
    return location.installFolder + ToLocalPath(nameOrKey.substr(0, nameOrKey.find('|')));
}

bool CheckNodeFile(NodeTree& tree, const GameLocation& location, Node* node) {
    if (LocateGameFile(location, node->key())) return true;
    // It only greys: a node whose file turns up later is not ungreyed here.
    tree.SetGrey(node, true);
    return false;
}

}  // namespace orvane
