#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/case_names.h"

namespace orvane {

// The local folder that a Windows path ("C:\Games\Orvane", "/" also between names) names inside
// a Wine prefix: the drive through the prefix's dosdevices link ("c:", letter case ignored),
// then each name matched ignoring case on disk. "." steps are dropped and ".." steps go up, never
// above the drive's top. Nothing when the path has no drive letter or a folder is missing. The
// result ends in "/".
std::optional<std::string> MapWindowsFolder(const std::string& prefix,
                                            std::string_view windowsPath);

}  // namespace orvane
