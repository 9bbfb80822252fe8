/*
 * Decides whether a folder can take the mount and, if not, gives the user the reason. The folder
 * must be statable and a directory, and it is refused when its resolved path sits on another
 * device than its parent or is listed in /proc/self/mountinfo.
 */
#include "mount_point.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orvane::mount {

namespace {

// A mount point as /proc/self/mountinfo writes it: space, tab, newline and backslash as
// three octal digits after a backslash.
std::string Unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Because i is below the size, i + 1 never passes the end, so substr only returns fewer
        // than three characters near the end; "\040" becomes a space.
        const std::string digits = field.substr(i + 1, 3);
        if (field[i] == '\\' && digits.size() == 3 &&
            digits.find_first_not_of("01234567") == std::string::npos) {
            text += static_cast<char>(std::strtol(digits.c_str(), nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// Whether the kernel lists path (resolved) as the point of a mount.
bool ListedAsMountPoint(const std::string& path) {
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        // The fifth field of a mountinfo line is the mount point, compared after unescaping with
        // the realpath-resolved path.
        if (fields >> id >> parent >> device >> root >> point && Unescaped(point) == path) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string MountPointProblem(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTCONN is what stat gives on a FUSE mount whose server has gone, so it gets its own
        // advice.
        if (errno == ENOTCONN) {
            return path +
                   " is already a mount point whose server has ended; unmount it first "
                   "(fusermount3 -u " +
                   path + ")";
        }
        return path + ": " + std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) return path + " is not a folder";
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path + ": " + std::strerror(errno);
    struct stat parent {};
    // A mount's root lies on a different device than its parent; for "/" the parent is itself,
    // which leaves the mountinfo check to catch it.
    const bool otherDevice = ::stat((std::string(resolved) + "/..").c_str(), &parent) == 0 &&
                             parent.st_dev != info.st_dev;
    if (otherDevice || ListedAsMountPoint(resolved)) {
        return path + " is already a mount point; unmount it first (fusermount3 -u " + path +
               ") or choose an empty folder";
    }
    return "";
}

}  // namespace orvane::mount
