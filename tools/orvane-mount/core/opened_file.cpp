#include "opened_file.h"

#include <algorithm>
#include <cstring>

namespace orvane::mount {

std::uint64_t OpenedFile::size() const {
    if (bytes_ != nullptr) return bytes_->size();
    return range_.size();
}

std::size_t OpenedFile::Read(std::uint64_t offset, char* out, std::size_t count) const {
    const std::uint64_t total = size();
    if (!readable() || offset >= total) return 0;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, total - offset));
    if (bytes_ != nullptr) {
        std::memcpy(out, bytes_->data() + offset, n);
    } else {
        const std::string_view bytes = range_.Bytes(offset, n);
        std::memcpy(out, bytes.data(), n);
    }
    return n;
}

}  // namespace orvane::mount
