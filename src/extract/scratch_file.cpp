/*
 * Writes a new file at a path after renaming the old one aside, claiming the new file's size up
 * front. Write, then Complete or Abandon; an unsettled file is removed by the destructor, and
 * RemoveAside deletes the moved copy.
 */
#include "extract/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/game_error.h"

namespace orvane {

namespace {

GameError CannotWrite(const std::string& path, int error) {
    return GameError(kPathFileAccessError, "Cannot write " + path + ": " + std::strerror(error));
}

}  // namespace

ScratchFile::ScratchFile(std::string path, std::uint64_t size)
    : path_(std::move(path)), aside_(path_ + ".old") {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    // A reader that still holds the old file keeps it whole.
    if (std::rename(path_.c_str(), aside_.c_str()) != 0) aside_.clear();
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw CannotWrite(path_, errno);
    // Where fallocate is unsupported the claim is skipped; any other failure, such as a full disk,
    // removes the file and throws.
    if (size > 0 && ::fallocate(fd_, 0, 0, static_cast<off_t>(size)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        const int error = errno;
        Abandon();
        throw CannotWrite(path_, error);
    }
}

ScratchFile::~ScratchFile() {
    if (!settled_) Abandon();
    RemoveAside();
}

void ScratchFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes is reported as ENOSPC rather than retried forever.
        if (n <= 0) throw CannotWrite(path_, n < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(n));
        written_ += static_cast<std::uint64_t>(n);
    }
}

void ScratchFile::Complete() {
    // fd_ is cleared first, so a failed close leaves settled_ false and the destructor unlinks the
    // file without closing it again.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw CannotWrite(path_, errno);
    settled_ = true;
}

void ScratchFile::Abandon() {
    Close();
    ::unlink(path_.c_str());
    settled_ = true;
}

void ScratchFile::RemoveAside() {
    if (!aside_.empty()) ::unlink(aside_.c_str());
    aside_.clear();
}

void ScratchFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace orvane
