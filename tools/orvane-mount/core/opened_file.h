#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game_files.h"

namespace orvane::mount {

// The bytes of an open file: held in memory (a conversion, a text) or a range of a game file,
// read when asked for. Nothing in it changes once it is open, so any number of threads read it
// at once.
class OpenedFile {
public:
    // A file whose bytes could not be had: reading it is an input/output error.
    OpenedFile() = default;
    explicit OpenedFile(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
    OpenedFile(std::shared_ptr<const GameFile> file, std::uint64_t offset, std::uint64_t size)
        : file_(std::move(file)), offset_(offset), size_(size) {}

    bool readable() const { return bytes_ != nullptr || file_ != nullptr; }
    std::uint64_t size() const;
    // Up to count bytes from offset on (none at or past the end), held in memory or read into
    // buffer; nothing when the game file no longer holds them (it shrank).
    std::optional<std::string_view> Bytes(std::uint64_t offset, std::size_t count,
                                          std::string& buffer) const;

    // The bytes held in memory; null for a range of a game file or an unreadable file.
    const std::shared_ptr<const std::string>& held() const { return bytes_; }
    const std::shared_ptr<const GameFile>& gameFile() const { return file_; }
    std::uint64_t offset() const { return offset_; }

    // The listing gave another size (the entry's header was wrong); the kernel must then not cut
    // reads at that size.
    bool sizeDiffers = false;

private:
    std::shared_ptr<const std::string> bytes_;
    std::shared_ptr<const GameFile> file_;
    std::uint64_t offset_ = 0;
    std::uint64_t size_ = 0;
};

}  // namespace orvane::mount
