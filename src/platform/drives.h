#pragma once

#include <string>
#include <vector>

namespace orvane {

// The mount points of the mounted CD-ROM volumes (iso9660 or udf), in mount order. Mount points
// that no longer exist are skipped.
std::vector<std::string> FindCdDrives(const std::string& mountTable = "/proc/self/mounts");

}  // namespace orvane
