#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The local file name (UTF-8) under which an entry with this caption is saved. Every caption
// that becomes a file name passes here, so that whatever an archive holds, the file lands in
// the chosen folder: the nine characters that Windows file names cannot hold (\ / : * ? " < >
// |) and NUL become "-", and a name that is then "", "." or ".." gets "-" in front.
std::string SafeFileName(std::string_view caption);

}  // namespace orvane
