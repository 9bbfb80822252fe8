#pragma once

#include "mount_arguments.h"
#include "mounted_game.h"

namespace orvane::mount {

// Mounts the game at the arguments' mount point through libfuse3 and serves it until it is
// unmounted (or the process is interrupted); without -f, returns to the caller's shell once
// mounted and serves from the background. The exit status.
int ServeMount(MountedGame& game, const MountArguments& args);

}  // namespace orvane::mount
