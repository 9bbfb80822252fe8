/*
 * Maps a file and reuses that mapping while later calls ask for the same path.
 */
#include "extract/source_cache.h"

namespace orvane {

ByteRange SourceCache::WholeFile(const std::string& path) {
    if (file_ == nullptr || path != path_) {
        file_ = MappedFile::Open(path);
        path_ = path;
    }
    return ByteRange(file_, 0, file_->size());
}

}  // namespace orvane
