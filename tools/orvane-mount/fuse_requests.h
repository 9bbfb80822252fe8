#pragma once

#define FUSE_USE_VERSION FUSE_MAKE_VERSION(3, 12)
#include <fuse_lowlevel.h>

#include <mutex>

#include "inode_table.h"
#include "mounted_game.h"

namespace orvane::mount {

// What the kernel's requests are served from: the game (which takes requests from several
// threads) and the kernel's numbers for its paths.
struct ServedGame {
    explicit ServedGame(MountedGame& mounted) : game(mounted) {}

    MountedGame& game;
    InodeTable inodes;
    // The kernel opens files and folders by itself, each answered once with ENOSYS: a file is
    // read without an open and a release, a folder listed without an open and a release, and
    // every read finds its file by number. A file whose listed size was wrong is then read at
    // that size until the kernel asks for its attributes again.
    bool kernelOpensFiles = false;
    bool kernelOpensFolders = false;
};

// The answers to the kernel's requests; the session's user data is the ServedGame.
fuse_lowlevel_ops Requests();

}  // namespace orvane::mount
