#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "game_files.h"
#include "opened_file.h"

namespace orvane::mount {

// The files opened last, by path, a few of them: a file read piece by piece is found again
// without its archive, which the memory limit may have dropped meanwhile. They hold no bytes
// of their own: a conversion is found only while the memory limit keeps it (or an open file
// holds it), and a file whose game file changed since is not found. Any number of threads may
// use it at once.
class RecentFiles {
public:
    static constexpr std::size_t kCount = 16;

    // Whether the file opened at path is among them, its game file unchanged; it becomes the
    // most recent, in file.
    bool Find(const std::string& path, OpenedFile& file);
    // Adds the file, whose bytes come from the game file at source as it was (identity), as the
    // most recent, forgetting the oldest beyond kCount.
    void Add(const std::string& path, const OpenedFile& file, const std::string& source,
             const FileIdentity& identity);
    // Forgets every file.
    void Clear();

private:
    struct Recent {
        std::string path;
        std::weak_ptr<const std::string> held;  // held bytes, never kept alive here
        OpenedFile stored;                      // a range of a game file, or unreadable
        bool isHeld = false;
        std::string source;
        FileIdentity identity;
    };

    std::mutex mutex_;
    std::list<Recent> files_;  // most recent first
};

}  // namespace orvane::mount
