#pragma once

#include <string>
#include <string_view>

#include "base/member_tag.h"  // EntryRange

namespace orvane {

// Creates (or replaces) the file at path with bytes, all or nothing; throws a path/file access
// error naming the path when it cannot be written completely, and the target is then as before.
void WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace orvane
