#pragma once

#include <memory>
#include <string>

#include "base/byte_range.h"

namespace orvane {

// Keeps the last file it was asked for open and mapped while it lives, so that a walk saving
// the members of one archive after another maps it once rather than once per member. Only for
// the length of one walk: a file replaced on disk meanwhile is not seen.
class SourceCache {
public:
    ByteRange WholeFile(const std::string& path);

private:
    std::string path_;
    std::shared_ptr<const MappedFile> file_;
};

}  // namespace orvane
