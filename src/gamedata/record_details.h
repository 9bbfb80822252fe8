#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

class Node;

// The detail text of a record node: its text and key, then its data bytes twice, as printable
// characters (others as ".") and as hexadecimal bytes each followed by a space. Lines end in
// CR LF; nothing is cut.
std::string RecordDetails(const Node& node);

// How much of an entry EntryDetails shows.
inline constexpr std::size_t kEntryDumpBytes = 4096;

// The detail text of an entry no pane shows, laid out as a record's: its text and key, its size
// in bytes, then its first bytes (at most kEntryDumpBytes) as printable characters and as
// hexadecimal bytes.
std::string EntryDetails(const Node& node, std::string_view firstBytes, std::uint64_t size);

}  // namespace orvane
