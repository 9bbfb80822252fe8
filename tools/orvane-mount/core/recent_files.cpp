#include "recent_files.h"

#include <algorithm>

namespace orvane::mount {

bool RecentFiles::Find(const std::string& path, OpenedFile& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = std::find_if(files_.begin(), files_.end(),
                              [&path](const auto& recent) { return recent.first == path; });
    if (found == files_.end()) return false;
    files_.splice(files_.begin(), files_, found);
    file = files_.front().second;
    return true;
}

void RecentFiles::Add(const std::string& path, const OpenedFile& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.emplace_front(path, file);
    if (files_.size() > kCount) files_.pop_back();
}

}  // namespace orvane::mount
