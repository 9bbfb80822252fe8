#pragma once

#include <string>
#include <unordered_map>

#include "base/byte_range.h"
#include "game_files.h"

namespace orvane::mount {

// Game files mapped for a look at the headers of their entries, shared by every entry of one
// listing: an archive of thousands of members is mapped once rather than once per member.
// Only the listing reads through them, and each look first sees that the file is as it was
// mapped (else it is mapped again, at its new size), so that a range past a file's new end is
// refused rather than read. Files are read for serving through GameFiles, never mapped.
class MappedFiles {
public:
    // The whole file; throws when it cannot be opened.
    ByteRange Whole(const std::string& path);
    // The entry a tag locates in the file: a member tag's range, else the whole file.
    ByteRange Entry(const std::string& path, const std::string& tag);

private:
    struct Mapped {
        ByteRange range;
        FileIdentity identity;
    };
    static constexpr std::size_t kMaxFiles = 64;
    std::unordered_map<std::string, Mapped> files_;
};

}  // namespace orvane::mount
