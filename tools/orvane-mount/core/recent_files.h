#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <utility>

#include "opened_file.h"

namespace orvane::mount {

// The files opened last, by path, a few of them: a file read piece by piece is found again
// without its archive or its conversion, which the memory limit may have dropped meanwhile,
// and a conversion larger than the limit is made once however many pieces are read.
class RecentFiles {
public:
    static constexpr std::size_t kCount = 16;

    // The file opened at path, made the most recent; null when it is not among them.
    const OpenedFile* Find(const std::string& path);
    // Adds the file as the most recent, forgetting the oldest beyond kCount.
    void Add(const std::string& path, const OpenedFile& file);

private:
    std::list<std::pair<std::string, OpenedFile>> files_;  // most recent first
};

}  // namespace orvane::mount
