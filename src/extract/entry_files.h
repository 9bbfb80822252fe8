#pragma once

#include <string>
#include <string_view>

#include "base/member_tag.h"  // EntryRange

namespace orvane {

// Creates (or replaces) the file at path with bytes; throws a path/file access error naming the
// path when it cannot be written completely.
void WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace orvane
