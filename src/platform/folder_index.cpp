/*
 * Keeps, under one mutex, a map from folder path to that folder's listing, which maps each
 * case-folded entry name to the on-disk spellings that fold to it. Matches reads a folder only on
 * the first question about it and answers later questions from the stored listing. Forget, and
 * assignment from another index, empty the map so that folders are read again.
 */
#include "platform/folder_index.h"

#include <QString>
#include <system_error>

namespace orvane {

namespace {

std::string Folded(const std::string& name) {
    return QString::fromStdString(name).toCaseFolded().toStdString();
}

}  // namespace

FolderIndex& FolderIndex::operator=(const FolderIndex& other) {
    if (this != &other) Forget();
    return *this;
}

std::vector<std::string> FolderIndex::Matches(const std::filesystem::path& dir,
                                              const std::string& name) {
    const std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : dir;
    std::lock_guard lock(mutex_);
    // try_emplace adds an empty listing only for an unseen folder. A folder that could not be
    // listed therefore stays stored as empty, answering no matches, until Forget.
    auto [entry, isNew] = listings_.try_emplace(folder.string());
    Listing& listing = entry->second;
    if (isNew) {
        std::error_code ec;
        std::filesystem::directory_iterator it(folder, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::string onDisk = it->path().filename().string();
            listing[Folded(onDisk)].push_back(std::move(onDisk));
        }
    }
    auto found = listing.find(Folded(name));
    return found == listing.end() ? std::vector<std::string>{} : found->second;
}

void FolderIndex::Forget() {
    std::lock_guard lock(mutex_);
    listings_.clear();
}

std::size_t FolderIndex::folders() const {
    std::lock_guard lock(mutex_);
    return listings_.size();
}

}  // namespace orvane
