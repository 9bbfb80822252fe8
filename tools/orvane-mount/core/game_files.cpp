/*
 * Opens game files read-only, reads byte ranges from them into memory, and keeps open files cached
 * by path. Each file records an identity made of its size and modification time when it is opened.
 * GameFiles::Get compares that identity with a fresh stat and reopens the file when they differ,
 * so a file replaced on disk is not served from an old descriptor. Read checks the requested range
 * against the file's current size, not its size at opening, and throws when the range runs past
 * the end.
 */
#include "game_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/game_error.h"

namespace orvane::mount {

namespace {

FileIdentity IdentityFrom(const struct stat& info) {
    // The modification time becomes one nanosecond count, so 2 s and 5 ns give 2000000005; true
    // marks an identity that stat actually returned, unlike the {} that IdentityOf gives on
    // failure.
    return {static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            true};
}

}  // namespace

FileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    // A path that stat cannot read gives the empty identity, which Get then compares with the
    // cached one.
    if (::stat(path.c_str(), &info) != 0) return {};
    return IdentityFrom(info);
}

std::shared_ptr<const GameFile> GameFile::Open(const std::string& path) {
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw GameError(kFileNotFound, "File not found: " + path);
    struct stat info {};
    // A directory or any other non-regular file is reported as not found, the same as a missing
    // path; the descriptor is closed before the throw.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw GameError(kFileNotFound, "File not found: " + path);
    }
    // The GameFile takes ownership of fd, which its destructor closes.
    return std::shared_ptr<const GameFile>(new GameFile(path, fd, IdentityFrom(info)));
}

GameFile::~GameFile() {
    ::close(fd_);
}

bool GameFile::ReadInto(char* buffer, std::uint64_t offset, std::size_t count) const {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset + done));
        // An interrupted call is retried; a 0 return means end of file, so a file that shrank
        // makes the read fail rather than loop forever.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

ByteRange GameFile::Read(std::uint64_t offset, std::uint64_t count) const {
    // Falls back to the size at opening when fstat fails.
    std::uint64_t now = identity_.size;
    if (struct stat info{}; ::fstat(fd_, &info) == 0)
        now = static_cast<std::uint64_t>(info.st_size);
    std::string bytes;
    // Written as a subtraction so that offset + count cannot overflow; offset 10 with count
    // UINT64_MAX would wrap.
    if (offset <= now && count <= now - offset) {
        bytes.resize(static_cast<std::size_t>(count));
        // A failed read sets now to 0, so the check below reports it as a range past the end.
        if (!ReadInto(bytes.data(), offset, bytes.size())) now = 0;
    }
    if (offset > now || count > now - offset) {
        throw MalformedFileError(path_, offset,
                                 "range of " + std::to_string(count) +
                                     " bytes runs past the end of the file (" +
                                     std::to_string(now) + " bytes now)");
    }
    auto file = MappedFile::InMemory(path_, std::move(bytes), offset);
    return ByteRange(file, 0, file->size());
}

std::shared_ptr<const GameFile> GameFiles::Get(const std::string& path) {
    // stat runs before the lock is taken, so the filesystem call does not hold up other callers.
    const FileIdentity now = IdentityOf(path);
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto found = files_.find(path); found != files_.end()) {
        // An unchanged identity returns the open file; a changed one drops the entry and the file
        // is reopened.
        if (found->second->identity() == now) return found->second;
        files_.erase(found);
    }
    // Files handed out stay open; forgetting the others only closes them sooner.
    if (files_.size() >= kMaxFiles) files_.clear();
    // If Open throws, the stale entry is already gone, so the cache holds no outdated file.
    std::shared_ptr<const GameFile> file = GameFile::Open(path);
    files_.emplace(path, file);
    return file;
}

}  // namespace orvane::mount
