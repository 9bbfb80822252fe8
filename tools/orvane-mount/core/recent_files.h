#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <utility>

#include "opened_file.h"

namespace orvane::mount {

// The files opened last, by path, a few of them: a file read piece by piece is found again
// without its archive or its conversion, which the memory limit may have dropped meanwhile,
// and a conversion larger than the limit is made once however many pieces are read. Any
// number of threads may use it at once.
class RecentFiles {
public:
    static constexpr std::size_t kCount = 16;

    // Whether the file opened at path is among them; it becomes the most recent, in file.
    bool Find(const std::string& path, OpenedFile& file);
    // Adds the file as the most recent, forgetting the oldest beyond kCount.
    void Add(const std::string& path, const OpenedFile& file);

private:
    std::mutex mutex_;
    std::list<std::pair<std::string, OpenedFile>> files_;  // most recent first
};

}  // namespace orvane::mount
