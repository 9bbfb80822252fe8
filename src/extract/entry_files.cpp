#include "extract/entry_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/game_error.h"

namespace orvane {

namespace {

constexpr int kTempNameTries = 100;

GameError CannotWrite(const std::string& path, int error) {
    return GameError(kPathFileAccessError, "Cannot write " + path + ": " + std::strerror(error));
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// A name in the folder of path that no file has yet.
std::string TempNameBeside(const std::string& path) {
    static const std::string pid = std::to_string(::getpid());
    static unsigned counter = 0;
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return folder + ".orvane-" + pid + "-" + std::to_string(++counter) + ".part";
}

// A new, empty named file in the folder of path, open for writing; its name in temp.
int CreateNamedFileBeside(const std::string& path, std::string& temp) {
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        temp = TempNameBeside(path);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Gives an unnamed file the name path, replacing a file of that name. errno on failure.
bool NameUnnamedFile(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    if (errno != EEXIST) return false;
    // An existing file is replaced in one step: named beside it first, then renamed over it.
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        std::string temp = TempNameBeside(path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (::rename(temp.c_str(), path.c_str()) == 0) return true;
        int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    return false;
}

// The bytes are written to a file without a name in the target's folder, which takes the
// target's name once complete. 0, or the error number; ENOTSUP when the file system has no
// unnamed files.
int WriteUnnamedThenName(const std::string& path, std::string_view bytes) {
    int fd = ::open(FolderOf(path).c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EISDIR || errno == EOPNOTSUPP || errno == EINVAL ? ENOTSUP : errno;
    int error = 0;
    if (!WriteAll(fd, bytes)) {
        error = errno;
    } else if (!NameUnnamedFile(fd, path)) {
        // The folder is there (the file was made in it): without /proc the name cannot be given.
        error = errno == ENOENT ? ENOTSUP : errno;
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

// The same with a named file beside the target, renamed over it once complete.
int WriteNamedThenRename(const std::string& path, std::string_view bytes) {
    std::string temp;
    int fd = CreateNamedFileBeside(path, temp);
    if (fd < 0) return errno;
    int error = 0;
    if (!WriteAll(fd, bytes)) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) == 0) return 0;
    if (error == 0) error = errno;
    ::unlink(temp.c_str());
    return error;
}

}  // namespace

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    // A file is never visible under its name before it is complete: a write that fails
    // half-way leaves the earlier file, or none. An unnamed file that takes its name once
    // complete costs the folder one entry, where a temporary name renamed over the target costs
    // three; saving a folder of thousands of entries feels that. The bytes are not forced to the
    // disk one file at a time, which would make such a save wait on the disk for each of them.
    int error = WriteUnnamedThenName(path, bytes);
    if (error == ENOTSUP) error = WriteNamedThenRename(path, bytes);
    if (error != 0) throw CannotWrite(path, error);
}

}  // namespace orvane
