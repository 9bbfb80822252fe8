#pragma once

#include "base/byte_range.h"
#include "base/result.h"

namespace orvane {

struct GameLocation;
class Node;

// The bytes of the entry behind a node: the range its member tag gives inside the archive its
// key names, or the whole loose file. Throws the file-not-found error when the file cannot be
// located, a malformed-file error when the range does not lie inside it.
ByteRange EntryData(const GameLocation& location, const Node& node);

// Whether the node stands for an entry with bytes of its own (an archive member or a loose
// file) rather than a folder, a record or a placeholder.
bool IsEntryNode(const Node& node);

// Whether a sound node's header marks it stereo (IsStereoSound at the entry's start); false
// when its file is not there, an error for a header without the field.
Result<bool> IsStereo(const GameLocation& location, const Node& node);

}  // namespace orvane
