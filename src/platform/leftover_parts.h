#pragma once

#include <cstddef>
#include <string>

namespace orvane {

// The hidden name that a file gets while this program writes it where the file system cannot
// hold a file without a name: ".orvane-PID-N.part", PID the writing process's and N counting
// the process's files.
std::string PartName(long pid, unsigned long number);

// Removes from the folder ("" is the current one) the part files that processes killed while
// writing left behind: files of exactly that name whose process no longer runs, or whose
// process number another program holds now. Files of this process and of other running copies
// of the program stay. How many went.
std::size_t RemoveLeftoverParts(const std::string& folder);

}  // namespace orvane
