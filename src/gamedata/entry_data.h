#pragma once

#include <functional>
#include <string>

#include "base/byte_range.h"
#include "base/result.h"
#include "gamedata/entry_kind.h"

namespace orvane {

struct GameLocation;
class Node;

// An entry as plain values, located once: what it is, the game file that holds it and where
// its bytes lie there. Nothing in it refers to the tree, so that it may be decoded on another
// thread while the tree changes.
struct LocatedEntry {
    EntryKind kind = EntryKind::Other;
    std::string key;   // the node's key, which messages name
    std::string name;  // the node's caption: a texture is found in its set by it
    // The node's tag: a member tag (a sound's caption may follow its NUL), or the text a text
    // record keeps.
    std::string tag;
    std::string file;  // the local path of the game file; "" when it was not found
    // The entry's bytes: the range its tag gives in its archive (a texture's set's), a file of
    // its own whole; or why there are none: the file was not found (whatever the kind), the
    // range runs past it, or the entry is a text the tree keeps.
    Result<ByteRange> bytes = GameError(kObjectNotSet, "The entry has no bytes of its own");

    // Whether the key names something inside an archive file, rather than a file of its own.
    bool inArchive() const { return key.find('|') != std::string::npos; }
    // A text the tree keeps (as the tag), not bytes of a game file.
    bool keptText() const;
};

// Opens a game file whole: a walk passes one that keeps the file it read last.
using OpenGameFile = std::function<ByteRange(const std::string& path)>;

// Locates the entry behind the node: its kind, its game file (as LocateGameFile finds it) and
// its bytes, the file opened through open when given. Never throws for a missing file or a
// range outside it: bytes says so.
LocatedEntry LocateEntry(const GameLocation& location, const Node& node,
                         const OpenGameFile& open = {});

// Whether the node stands for an entry with bytes of its own (an archive member or a loose
// file) rather than a folder, a record or a placeholder.
bool IsEntryNode(const Node& node);

// Whether a sound node's header marks it stereo (IsStereoSound at the entry's start); false
// when its file is not there, an error for a header without the field.
Result<bool> IsStereo(const GameLocation& location, const Node& node);

}  // namespace orvane
