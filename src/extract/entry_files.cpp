#include "extract/entry_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "base/game_error.h"
#include "platform/file_in_progress.h"

namespace orvane {

namespace {

constexpr int kTempNameTries = 100;

GameError CannotWrite(const std::string& path, int error) {
    return GameError(kPathFileAccessError, "Cannot write " + path + ": " + std::strerror(error));
}

// A new, empty file in the folder of path under a name no file has yet, open for writing; its
// name in temp. -1 (errno set) when none can be made.
int CreateBeside(const std::string& path, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    static const std::string process = std::to_string(::getpid());
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        temp = folder + ".orvane-" + process + "-" + std::to_string(++counter) + ".part";
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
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

}  // namespace

// Written beside the target and renamed over it once complete: a full disk or a folder that
// refuses the file leaves no half-written file under the target's name. The bytes are not
// forced to the disk one file at a time: saving a folder of thousands of entries would wait on
// the disk for each of them.
OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (auto writing = FileInProgress::Find(path)) writing->WaitForEnd();
    fd_ = CreateBeside(path, temp_);
    if (fd_ < 0) throw CannotWrite(path, errno);
}

OutputFile::~OutputFile() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temp_.c_str());
}

void OutputFile::Write(std::string_view bytes) {
    if (!WriteAll(fd_, bytes)) Fail(errno);
}

void OutputFile::Commit() {
    const int fd = fd_;
    fd_ = -1;
    int error = ::close(fd) == 0 ? 0 : errno;
    if (error == 0 && ::rename(temp_.c_str(), path_.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp_.c_str());
        throw CannotWrite(path_, error);
    }
}

void OutputFile::Fail(int error) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
    throw CannotWrite(path_, error);
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    OutputFile out(path);
    out.Write(bytes);
    out.Commit();
}

}  // namespace orvane
