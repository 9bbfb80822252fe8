#pragma once

#include <string>
#include <unordered_map>

#include "base/byte_range.h"

namespace orvane::mount {

// Game files mapped once and shared by every entry read from them, a few dozen at a time: an
// archive of thousands of members is mapped once rather than once per member.
class MappedFiles {
public:
    // The whole file; throws when it cannot be opened.
    ByteRange Whole(const std::string& path);
    // The entry a tag locates in the file: a member tag's range, else the whole file.
    ByteRange Entry(const std::string& path, const std::string& tag);

private:
    static constexpr std::size_t kMaxFiles = 64;
    std::unordered_map<std::string, ByteRange> files_;
};

}  // namespace orvane::mount
