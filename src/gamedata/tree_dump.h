#pragma once

#include <string>
#include <string_view>

namespace orvane {

class NodeTree;

// Bytes as printable ASCII: 0x20..0x7E as themselves except "\" as "\\", TAB as "\t", NUL as
// "\0", every other byte as "\xHH".
std::string EscapeBytes(std::string_view bytes);

// The whole tree in pre-order, one line per node:
// DEPTH TAB KEY TAB TEXT TAB IMAGE TAB EXPANDEDIMAGE TAB TAG TAB FLAGS
std::string DumpTree(const NodeTree& tree);

}  // namespace orvane
