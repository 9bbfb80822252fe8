/*
 * Turns a tree node into plain values: its kind, key, caption and tag, the game file that holds
 * it, and its entry's byte range there. Failures are stored as errors rather than thrown. BytesOf
 * picks the range, LocateEntry fills the record, IsEntryNode tells entry nodes from others, and
 * IsStereo reads a sound's header.
 */
#include "gamedata/entry_data.h"

#include "base/file_names.h"
#include "base/game_error.h"
#include "base/member_tag.h"
#include "convert/sound_header.h"
#include "gamedata/game_files.h"
#include "gamedata/node.h"
#include "platform/error_report.h"

namespace orvane {

namespace {

// A texture's bytes are its set's; a key without "|" names a file of its own, whole.
Result<ByteRange> BytesOf(const LocatedEntry& entry, const Node& node, const OpenGameFile& open) {
    try {
        // Without an open function, the file is taken whole directly.
        ByteRange file = open ? open(entry.file) : ByteRange::WholeFile(entry.file);
        // A texture has no range of its own: its set, the parent node, gives the range.
        if (entry.kind == EntryKind::Texture) return EntryRange(file, node.parent()->tag());
        if (!entry.inArchive()) return file;
        return EntryRange(file, entry.tag);
    } catch (const std::exception&) {
        // Any exception from opening the file or reading the range becomes the returned error, so
        // LocateEntry does not throw for them.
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
    Result<std::string> file = LocateGameFile(location, node.key());
    if (!file) {
        entry.bytes = file.error();
    } else {
        entry.file = std::move(*file);
        // A kept text leaves bytes at its default error; only other kinds read the file.
        if (!entry.keptText()) entry.bytes = BytesOf(entry, node, open);
    }
    return entry;
}

// Members carry a member tag; a loose file's key has no "|" and names no archive or folder.
bool IsEntryNode(const Node& node) {
    if (node.children() > 0) return false;
    if (IsMemberTag(node.tag())) return true;
    const std::string& key = node.key();
    // A key ending in a backslash names a folder, and an xarc key names an archive's folder, so
    // neither is an entry.
    return !key.empty() && key.find('|') == std::string::npos && key.back() != '\\' &&
           ExtensionOf(key) != "xarc";
}

Result<bool> IsStereo(const GameLocation& location, const Node& node) {
    Result<std::string> path = LocateGameFile(location, node.key());
    if (!path) return false;
    // The header is read at the tag's offset when the tag holds a NUL, else at the file's start.
    return IsStereoSound(*path, node.tagHasNul() ? TagOffset(node.tag()) : 0);
}

}  // namespace orvane
