#include "recent_files.h"

#include <algorithm>

namespace orvane::mount {

const OpenedFile* RecentFiles::Find(const std::string& path) {
    auto found = std::find_if(files_.begin(), files_.end(),
                              [&path](const auto& file) { return file.first == path; });
    if (found == files_.end()) return nullptr;
    files_.splice(files_.begin(), files_, found);
    return &files_.front().second;
}

void RecentFiles::Add(const std::string& path, const OpenedFile& file) {
    files_.emplace_front(path, file);
    if (files_.size() > kCount) files_.pop_back();
}

}  // namespace orvane::mount
