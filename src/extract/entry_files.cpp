#include "extract/entry_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "base/game_error.h"
#include "platform/file_in_progress.h"
#include "platform/leftover_parts.h"

namespace orvane {

namespace {

constexpr int kTempNameTries = 100;

// What the folder's file system answers for every file, not only this one.
bool FolderRefusesFiles(int error) {
    return error == ENOSPC || error == EDQUOT || error == EROFS || error == EACCES ||
           error == EPERM;
}

[[noreturn]] void ThrowCannotWrite(const std::string& path, int error) {
    std::string description = "Cannot write " + path + ": " + std::strerror(error);
    if (FolderRefusesFiles(error)) throw TargetRefusedError(kPathFileAccessError, description);
    throw GameError(kPathFileAccessError, std::move(description));
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// A name in the folder of path that no file has yet.
std::string TempNameBeside(const std::string& path) {
    static std::atomic<unsigned long> counter{0};
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return folder + PartName(::getpid(), ++counter);
}

// The first file this process writes into a folder clears the part files that writers killed
// before naming theirs left there (a folder costs one listing per run).
void RemoveLeftoversOnce(const std::string& path) {
    static std::mutex mutex;
    static std::unordered_set<std::string> cleared;
    const auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    {
        std::lock_guard lock(mutex);
        if (!cleared.insert(folder).second) return;
    }
    RemoveLeftoverParts(folder);
}

// A new, empty named file in the folder of path, open for writing; its name in temp. -1
// (errno set) when none can be made.
int CreateNamedFileBeside(const std::string& path, std::string& temp) {
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        temp = TempNameBeside(path);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A file without a name in the folder of path, open for writing. -1 with errno ENOTSUP when
// the file system has none, or when /proc (which gives it its name) is missing.
int CreateUnnamedFileBeside(const std::string& path) {
    if (::access("/proc/self/fd", X_OK) != 0) {
        errno = ENOTSUP;
        return -1;
    }
    int fd = ::open(FolderOf(path).c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EISDIR || errno == EOPNOTSUPP || errno == EINVAL)) errno = ENOTSUP;
    return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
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

}  // namespace

// A file is never visible under its name before it is complete: a full disk or a folder that
// refuses the file leaves the earlier file, or none. The bytes go to a file without a name in
// the target's folder, which takes the target's name once complete; that costs the folder one
// entry, where a temporary name renamed over the target costs three, and saving a folder of
// thousands of entries feels that. File systems without unnamed files get the temporary name.
// The bytes are not forced to the disk one file at a time, which would make such a save wait
// on the disk for each of them.
OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (auto writing = FileInProgress::Find(path)) writing->WaitForEnd();
    RemoveLeftoversOnce(path);
    fd_ = CreateUnnamedFileBeside(path);
    if (fd_ < 0 && errno == ENOTSUP) fd_ = CreateNamedFileBeside(path, temp_);
    if (fd_ < 0) ThrowCannotWrite(path, errno);
}

OutputFile::~OutputFile() {
    if (fd_ < 0) return;
    ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void OutputFile::Write(std::string_view bytes) {
    if (!WriteAll(fd_, bytes)) Fail(errno);
}

void OutputFile::Commit() {
    int error = 0;
    if (temp_.empty() && !NameUnnamedFile(fd_, path_)) error = errno;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (!temp_.empty()) {
        if (error == 0 && ::rename(temp_.c_str(), path_.c_str()) != 0) error = errno;
        if (error != 0) ::unlink(temp_.c_str());
    }
    if (error != 0) ThrowCannotWrite(path_, error);
}

void OutputFile::Fail(int error) {
    ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    ThrowCannotWrite(path_, error);
}

void WriteOutput(const OpenOutput& open, std::string_view bytes) {
    EntryOutput& out = open();
    out.Write(bytes);
    out.Commit();
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    OutputFile out(path);
    out.Write(bytes);
    out.Commit();
}

}  // namespace orvane
