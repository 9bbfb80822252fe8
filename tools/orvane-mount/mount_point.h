#pragma once

#include <string>

namespace orvane::mount {

// Why the folder at path cannot take the mount, for the user: it does not exist, is no folder,
// or is already a mount point (a second mount would hide the first). "" when it can.
std::string MountPointProblem(const std::string& path);

}  // namespace orvane::mount
