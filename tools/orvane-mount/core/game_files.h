#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "base/byte_range.h"

namespace orvane::mount {

// What tells one version of a game file from another: its size and modification time.
struct FileIdentity {
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    bool exists = false;
    bool operator==(const FileIdentity&) const = default;
};

// The file at path as it is now; exists is false when it cannot be looked at.
FileIdentity IdentityOf(const std::string& path);

// A game file opened for reading with pread, never mapped: a file that shrinks while the mount
// serves it makes reads past its new end fail, rather than the process.
class GameFile {
public:
    // Throws when the file cannot be opened.
    static std::shared_ptr<const GameFile> Open(const std::string& path);
    ~GameFile();
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;

    const std::string& path() const { return path_; }
    // As it was when opened.
    const FileIdentity& identity() const { return identity_; }

    // count bytes from offset into buffer; false when the file (as it is now) ends before them
    // or cannot be read.
    bool ReadInto(char* buffer, std::uint64_t offset, std::size_t count) const;
    // The same as bytes held in memory, for the readers; throws a malformed-file error naming
    // the file and the offset when the file ends before them.
    ByteRange Read(std::uint64_t offset, std::uint64_t count) const;

private:
    GameFile(std::string path, int fd, FileIdentity identity)
        : path_(std::move(path)), fd_(fd), identity_(identity) {}
    std::string path_;
    int fd_;
    FileIdentity identity_;
};

// The game files the mount reads, opened once and shared, a few dozen at a time; a file whose
// size or modification time changed since it was opened is opened again. Any number of
// threads may use it at once.
class GameFiles {
public:
    // Throws when the file cannot be opened.
    std::shared_ptr<const GameFile> Get(const std::string& path);

private:
    static constexpr std::size_t kMaxFiles = 64;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const GameFile>> files_;
};

}  // namespace orvane::mount
