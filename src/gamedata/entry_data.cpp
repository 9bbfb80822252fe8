#include "gamedata/entry_data.h"

#include "base/game_error.h"
#include "base/member_tag.h"
#include "gamedata/global.h"
#include "gamedata/node.h"

namespace orvane {

ByteRange EntryData(const GameLocation& location, const Node& node) {
    std::string path = RequireGameFile(location, node.key());
    return EntryRange(path, node.tag());
}

// Members carry a member tag; a loose file's key has no "|" and names no archive or folder.
bool IsEntryNode(const Node& node) {
    if (node.children() > 0) return false;
    if (IsMemberTag(node.tag())) return true;
    const std::string& key = node.key();
    return !key.empty() && key.find('|') == std::string::npos && key.back() != '\\' &&
           FileExt(key) != "xarc";
}

}  // namespace orvane
