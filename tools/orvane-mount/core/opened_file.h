#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/byte_range.h"

namespace orvane::mount {

// The bytes of an open file: held in memory (a conversion, a text) or a range of a mapped game
// file. Nothing in it changes once it is open, so any number of threads read it at once.
class OpenedFile {
public:
    // A file whose bytes could not be had: reading it is an input/output error.
    OpenedFile() = default;
    explicit OpenedFile(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
    explicit OpenedFile(ByteRange range) : range_(std::move(range)), mapped_(true) {}

    bool readable() const { return bytes_ != nullptr || mapped_; }
    std::uint64_t size() const;
    // Up to count bytes from offset on; none at or past the end. They last as long as the file.
    std::string_view Bytes(std::uint64_t offset, std::size_t count) const;

    // The listing gave another size (the entry's header was wrong); the kernel must then not cut
    // reads at that size.
    bool sizeDiffers = false;

private:
    std::shared_ptr<const std::string> bytes_;
    ByteRange range_;
    bool mapped_ = false;
};

}  // namespace orvane::mount
