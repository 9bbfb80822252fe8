#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/byte_range.h"

namespace orvane {

// One member of an archive as its directory lists it. Offsets are relative to the archive file.
struct XarcEntry {
    std::uint64_t entryStart = 0;  // where the directory entry begins
    std::string_view name;
    std::uint64_t offset = 0;  // where the member's bytes begin
    std::uint64_t size = 0;
};

// The number of entries the archive's directory lists. Throws a malformed-file error for a
// negative count or one the directory cannot hold.
std::uint32_t XarcEntryCount(const ByteRange& file);

// Visits the archive's directory entries in order. The members follow each other from the
// header's data offset. Throws a malformed-file error for a negative count, offset or size, or
// a count the directory cannot hold (before anything is visited); entries visited before a
// fault have been visited.
void WalkXarc(const ByteRange& file, const std::function<void(const XarcEntry&)>& visit);

// The name an archive stores for itself, just after its data offset.
std::string_view XarcStoredName(const ByteRange& file);

}  // namespace orvane
