#include "platform/leftover_parts.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>

namespace orvane {

namespace {

constexpr std::string_view kPrefix = ".orvane-";
constexpr std::string_view kSuffix = ".part";

// Up to 18 decimal digits, nothing else.
std::optional<long> Digits(std::string_view text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The writer's process number when name is exactly ".orvane-PID-N.part".
std::optional<long> WriterOf(std::string_view name) {
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    name = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto pid = Digits(name.substr(0, dash));
    if (!pid || *pid <= 0 || !Digits(name.substr(dash + 1))) return std::nullopt;
    return pid;
}

// Whether the process could be a copy of this program still writing the file. Without /proc
// a running process counts as one.
bool MayStillWrite(long pid) {
    if (pid == ::getpid()) return true;
    if (pid > INT32_MAX) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!comm || !std::getline(comm, name)) return true;
    // The process number of a process gone before the machine restarted is someone else's.
    if (name.starts_with("orvane")) return true;
    std::ifstream self("/proc/self/comm");
    std::string own;
    return std::getline(self, own) && own == name;
}

}  // namespace

std::string PartName(long pid, unsigned long number) {
    return std::string(kPrefix) + std::to_string(pid) + "-" + std::to_string(number) +
           std::string(kSuffix);
}

std::size_t RemoveLeftoverParts(const std::string& folder) {
    const std::string path = folder.empty() ? "." : folder;
    const int dirFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return 0;
    }
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        auto pid = WriterOf(entry->d_name);
        if (!pid || MayStillWrite(*pid)) continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        if (::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace orvane
