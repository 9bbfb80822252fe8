#include "mapped_files.h"

#include "base/member_tag.h"

namespace orvane::mount {

ByteRange MappedFiles::Whole(const std::string& path) {
    const FileIdentity now = IdentityOf(path);
    if (auto found = files_.find(path); found != files_.end()) {
        if (found->second.identity == now) return found->second.range;
        files_.erase(found);
    }
    // Ranges handed out keep their mapping; forgetting the others only closes them sooner.
    if (files_.size() >= kMaxFiles) files_.clear();
    return files_.emplace(path, Mapped{ByteRange::WholeFile(path), now}).first->second.range;
}

ByteRange MappedFiles::Entry(const std::string& path, const std::string& tag) {
    return EntryRange(Whole(path), tag);
}

}  // namespace orvane::mount
