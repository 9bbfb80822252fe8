#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mounted_game.h"

namespace orvane::mount {

struct MountArguments {
    bool help = false;  // --help: the usage, and nothing else
    bool scriptMode = false;
    bool raw = false;
    bool foreground = false;
    std::uint64_t memoryLimit = kDefaultMemoryLimit;
    std::string gameFolder;                // "" to find the game as the viewer does
    std::vector<std::string> fuseOptions;  // each -o value, passed on to libfuse
    std::string mountPoint;
};

// The arguments after the program's name; nothing (with the reason in error) when they do not
// make a mount. The mount is read-only: an -o option that would make it writable ("rw") is
// refused.
std::optional<MountArguments> ParseMountArguments(const std::vector<std::string>& args,
                                                  std::string& error);

inline constexpr const char* kMountUsage =
    "usage: orvane-mount [--script] [--game DIR] [--raw] [--memory MIB] [-f] [-o OPTIONS] "
    "MOUNTPOINT\n"
    "       orvane-mount --help\n"
    "  mounts the game read-only at MOUNTPOINT; fusermount3 -u MOUNTPOINT unmounts it\n"
    "  --script      the folders as script mode arranges them (default: file mode)\n"
    "  --game DIR    the game in DIR (default: where the viewer finds it)\n"
    "  --raw         every file holds the entry's stored bytes, nothing converted\n"
    "  --memory MIB  memory for converted files and read archives (default 256)\n"
    "  -f            stay in the foreground\n"
    "  -o OPTIONS    mount options for libfuse, such as allow_other (never rw)\n"
    "  --help        print this and exit\n";

}  // namespace orvane::mount
