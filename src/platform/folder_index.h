#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvane {

// The entries of folders by their case-folded names, each folder listed once until Forget.
// Matching a name ignoring case would otherwise list the whole folder for every name asked
// about, and a resource tree asks about thousands of names in one folder.
class FolderIndex {
public:
    FolderIndex() = default;
    // A copy starts empty: the listings belong to the game location they were made for.
    FolderIndex(const FolderIndex&) {}
    FolderIndex& operator=(const FolderIndex&);

    // The names of dir's entries that equal name ignoring case, in the order the folder lists
    // them; none when dir cannot be listed.
    std::vector<std::string> Matches(const std::filesystem::path& dir, const std::string& name);
    // Drops every listing, so that the next question reads the folders again.
    void Forget();
    // How many folders are listed now.
    std::size_t folders() const;

private:
    using Listing = std::unordered_map<std::string, std::vector<std::string>>;

    mutable std::mutex mutex_;  // lookups may come from a worker as well as the window
    std::unordered_map<std::string, Listing> listings_;  // by folder path
};

}  // namespace orvane
