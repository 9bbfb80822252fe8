#include "gamedata/entry_data.h"

#include "base/game_error.h"
#include "base/member_tag.h"
#include "gamedata/global.h"
#include "gamedata/node.h"
#include "platform/error_report.h"

namespace orvane {

namespace {

// A texture's bytes are its set's; a key without "|" names a file of its own, whole.
Result<ByteRange> BytesOf(const LocatedEntry& entry, const Node& node, const OpenGameFile& open) {
    try {
        ByteRange file = open ? open(entry.file) : ByteRange::WholeFile(entry.file);
        if (entry.kind == EntryKind::Texture) return EntryRange(file, node.parent()->tag());
        if (!entry.inArchive()) return file;
        return EntryRange(file, entry.tag);
    } catch (const std::exception&) {
        return ErrorOf(std::current_exception());
    }
}

}  // namespace

bool LocatedEntry::keptText() const {
    return kind == EntryKind::Text && !IsMemberTag(tag);
}

LocatedEntry LocateEntry(const GameLocation& location, const Node& node, const OpenGameFile& open) {
    LocatedEntry entry;
    entry.kind = KindOf(node);
    entry.key = node.key();
    entry.name = node.text();
    entry.tag = node.tag();
    entry.file = LocateGameFile(location, node.key());
    if (entry.file.empty()) {
        entry.bytes = FileNotFoundError(GameFilePath(location, node.key()));
    } else if (!entry.keptText()) {
        entry.bytes = BytesOf(entry, node, open);
    }
    return entry;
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
