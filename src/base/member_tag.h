#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_range.h"

namespace orvane {

// A member tag locates an archive member's bytes inside its archive file: "offset size\0",
// where anything after the NUL is a payload (a caption text).

// The member tag's start offset: the number before the tag's first space (0 without a NUL).
std::uint64_t TagOffset(const std::string& tag);
// The member tag's length: the number after the first space.
std::uint64_t TagLength(const std::string& tag);
// The member tag for a member at offset with size bytes: "offset size\0".
std::string MemberTag(std::uint64_t offset, std::uint64_t size);
// Whether a tag starts with a member tag: digits, one space, digits, NUL (a sound's caption
// text may follow the NUL).
bool IsMemberTag(std::string_view tag);

// The entry's bytes inside the file at path: the range a member tag gives ("offset length"
// before its NUL), or the whole file when the tag holds no NUL. Throws when the file cannot be
// opened or the range does not lie inside it.
ByteRange EntryRange(const std::string& path, const std::string& tag);
// The same inside a file already opened.
ByteRange EntryRange(const ByteRange& file, const std::string& tag);

}  // namespace orvane
