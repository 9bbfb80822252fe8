#include "opened_file.h"

#include <algorithm>

namespace orvane::mount {

std::uint64_t OpenedFile::size() const {
    if (bytes_ != nullptr) return bytes_->size();
    return range_.size();
}

std::string_view OpenedFile::Bytes(std::uint64_t offset, std::size_t count) const {
    const std::uint64_t total = size();
    if (!readable() || offset >= total) return {};
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, total - offset));
    if (bytes_ != nullptr) return std::string_view(*bytes_).substr(offset, n);
    return range_.Bytes(offset, n);
}

}  // namespace orvane::mount
