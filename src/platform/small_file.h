#pragma once

#include <cstdint>
#include <string>

namespace orvane {

struct SmallFile {
    bool ok = false;
    std::string text;     // the whole file when ok
    std::string problem;  // else why not: "missing", "not a file", "larger than N bytes", ...
};

// Reads a whole regular file of at most limit bytes.
SmallFile ReadSmallFile(const std::string& path, std::uintmax_t limit);

}  // namespace orvane
