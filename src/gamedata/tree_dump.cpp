/*
 * Writes the tree as text, one line per node in pre-order: the depth, then the escaped key, text,
 * both images and tag text, then the flags, all separated by tabs.
 */
#include "gamedata/tree_dump.h"

#include "base/ascii.h"
#include "gamedata/node_tree.h"

namespace orvane {

std::string EscapeBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        // Backslash, tab and NUL get their own escapes, and other bytes outside printable ASCII
        // become \x and two hex digits, so no field holds a tab or newline and each line splits
        // cleanly.
        if (b == '\\') {
            out += "\\\\";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b == 0) {
            out += "\\0";
        } else if (b >= 0x20 && b <= 0x7E) {
            out.push_back(ch);
        } else {
            out += "\\x";
            ascii::AppendHexByte(out, b);
        }
    }
    return out;
}

namespace {

void DumpNode(const Node& node, int depth, std::string& out) {
    out += std::to_string(depth);
    for (const std::string* field :
         {&node.key(), &node.text(), &node.image(), &node.expandedImage()}) {
        out += '\t';
        out += EscapeBytes(*field);
    }
    out += '\t';
    out += EscapeBytes(TagText(node));
    out += '\t';
    // A node that is neither grey nor expanded ends its line with a tab and "-".
    if (node.grey() && node.expanded())
        out += "grey,expanded";
    else if (node.grey())
        out += "grey";
    else if (node.expanded())
        out += "expanded";
    else
        out += "-";
    out += '\n';
    // Children follow their parent at depth + 1, and the recursion goes as deep as the tree.
    for (const Node* c = node.child(); c != nullptr; c = c->next()) DumpNode(*c, depth + 1, out);
}

}  // namespace

std::string DumpTree(const NodeTree& tree) {
    std::string out;
    for (const Node* n = tree.firstTopLevel(); n != nullptr; n = n->next()) DumpNode(*n, 0, out);
    return out;
}

}  // namespace orvane
