#include "gamedata/entry_data.h"

#include "base/file_names.h"
#include "base/game_error.h"
#include "base/member_tag.h"
#include "convert/sound_header.h"
#include "gamedata/game_files.h"
#include "gamedata/node.h"

namespace orvane {

ByteRange EntryData(const GameLocation& location, const Node& node) {
    return EntryRange(LocateGameFile(location, node.key()).value(), node.tag());
}

// Members carry a member tag; a loose file's key has no "|" and names no archive or folder.
bool IsEntryNode(const Node& node) {
    if (node.children() > 0) return false;
    if (IsMemberTag(node.tag())) return true;
    const std::string& key = node.key();
    return !key.empty() && key.find('|') == std::string::npos && key.back() != '\\' &&
           FileExt(key) != "xarc";
}

Result<bool> IsStereo(const GameLocation& location, const Node& node) {
    Result<std::string> path = LocateGameFile(location, node.key());
    if (!path) return false;
    return IsStereoSound(*path, node.tagHasNul() ? TagOffset(node.tag()) : 0);
}

}  // namespace orvane
