#pragma once

#include <string>

namespace orvane {

class Node;

// The detail text of a record node: its text and key, then its data bytes twice, as printable
// characters (others as ".") and as hexadecimal bytes each followed by a space. Lines end in
// CR LF; nothing is cut.
std::string RecordDetails(const Node& node);

}  // namespace orvane
