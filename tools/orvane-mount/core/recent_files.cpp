/*
 * Keeps a short most-recent-first list of opened files under one mutex. Add puts a file at the
 * front and drops the oldest past kCount. Find checks that the entry is still valid, moves it to
 * the front and hands it back.
 */
#include "recent_files.h"

#include <algorithm>

namespace orvane::mount {

bool RecentFiles::Find(const std::string& path, OpenedFile& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = std::find_if(files_.begin(), files_.end(),
                              [&path](const Recent& recent) { return recent.path == path; });
    if (found == files_.end()) return false;
    OpenedFile candidate = found->stored;
    if (found->isHeld) {
        // Held bytes are only weakly referenced, so once no other holder keeps them alive the
        // entry is erased instead of returned.
        std::shared_ptr<const std::string> bytes = found->held.lock();
        if (bytes == nullptr) {
            files_.erase(found);
            return false;
        }
        candidate = OpenedFile(std::move(bytes));
        candidate.sizeDiffers = found->stored.sizeDiffers;
    }
    // An empty source skips the identity check; a game file that changed since Add drops the
    // entry.
    if (!found->source.empty() && IdentityOf(found->source) != found->identity) {
        files_.erase(found);
        return false;
    }
    files_.splice(files_.begin(), files_, found);
    file = std::move(candidate);
    return true;
}

void RecentFiles::Add(const std::string& path, const OpenedFile& file, const std::string& source,
                      const FileIdentity& identity) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(files_, [&path](const Recent& recent) { return recent.path == path; });
    Recent recent{path, {}, {}, file.held() != nullptr, source, identity};
    if (recent.isHeld) {
        recent.held = file.held();
        recent.stored.sizeDiffers = file.sizeDiffers;
    } else {
        recent.stored = file;
    }
    files_.push_front(std::move(recent));
    if (files_.size() > kCount) files_.pop_back();
}

void RecentFiles::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.clear();
}

}  // namespace orvane::mount
