/*
 * Reads an open file's bytes, either from the shared string it holds or from its range of a game
 * file, which is read into the caller's buffer.
 */
#include "opened_file.h"

#include <algorithm>

namespace orvane::mount {

std::uint64_t OpenedFile::size() const {
    if (bytes_ != nullptr) return bytes_->size();
    return size_;
}

std::optional<std::string_view> OpenedFile::Bytes(std::uint64_t offset, std::size_t count,
                                                  std::string& buffer) const {
    const std::uint64_t total = size();
    if (!readable()) return std::nullopt;
    if (offset >= total) return std::string_view();
    // Clamps count to what is left: with size 100, offset 90 and count 32, n is 10.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, total - offset));
    if (bytes_ != nullptr) return std::string_view(*bytes_).substr(offset, n);
    buffer.resize(n);
    if (!file_->ReadInto(buffer.data(), offset_ + offset, n)) return std::nullopt;
    return std::string_view(buffer);
}

}  // namespace orvane::mount
