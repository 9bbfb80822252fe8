#pragma once

#include <string>
#include <string_view>

#include "base/byte_range.h"

namespace orvane {

// The entry's bytes inside the file at path: the range a member tag gives ("offset length"
// before its NUL), or the whole file when the tag holds no NUL. Throws when the file cannot be
// opened or the range does not lie inside it.
ByteRange EntryRange(const std::string& path, const std::string& tag);

// Creates (or replaces) the file at path with bytes; throws a path/file access error naming the
// path when it cannot be written completely.
void WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace orvane
