/*
 * Wires a GameBrowser to a NodeTree, a recording host and fake services over a temporary install
 * folder. It also renders nodes as text lines, so tests compare whole subtrees as strings.
 * Expected member tags are computed from the BuildXarc directory layout and substituted into
 * expected text wherever it holds "{name}" placeholders.
 */
#include "testkit/game_session.h"

#include <stdexcept>

namespace orvane::testkit {

namespace {

// Written independently of the program's own listing code, so that tests compare against
// their own reading of the format.
std::string Escaped(const std::string& bytes) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        // Printable ASCII other than the backslash passes through unchanged. Any other byte
        // becomes two hex digits, e.g. 0x01 gives "\x01" and 0xE9 gives "\xE9".
        if (b == '\\')
            out += "\\\\";
        else if (b == '\t')
            out += "\\t";
        else if (b == 0)
            out += "\\0";
        else if (b >= 0x20 && b < 0x7F)
            out.push_back(ch);
        else
            out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    }
    return out;
}

void AppendSubtree(const Node& node, int indent, std::string& out) {
    // Each child's line is written before its own children, and siblings follow through next(),
    // giving pre-order.
    for (const Node* c = node.child(); c != nullptr; c = c->next()) {
        out += std::string(static_cast<std::size_t>(indent) * 2, ' ') + NodeLine(*c) + "\n";
        AppendSubtree(*c, indent + 1, out);
    }
}

}  // namespace

GameSession::GameSession(bool fileMode) : browser(tree, location, notices, host) {
    // The install folder is the temporary folder, so files written with Write are the ones
    // OpenGame finds.
    location.installFolder = dir.path();
    host.fileMode = fileMode;
}

Node& GameSession::Expand(const std::string& key) {
    Node* node = tree.Find(key);
    if (node == nullptr) throw std::runtime_error("no node has the key " + key);
    browser.NodeExpand(node);
    return *node;
}

void GameSession::Collapse(const std::string& key) {
    Node* node = tree.Find(key);
    if (node == nullptr) throw std::runtime_error("no node has the key " + key);
    browser.NodeCollapse(node);
}

std::string NodeLine(const Node& node) {
    // A numeric tag is printed as its decimal number; otherwise the text tag is used.
    std::string tag = node.tagNumber() ? std::to_string(*node.tagNumber()) : node.tag();
    std::string flags = node.grey() && node.expanded() ? "grey,expanded"
                        : node.grey()                  ? "grey"
                        : node.expanded()              ? "expanded"
                                                       : "-";
    return Escaped(node.key()) + " ; " + Escaped(node.text()) + " ; " + node.image() + " ; " +
           node.expandedImage() + " ; " + Escaped(tag) + " ; " + flags;
}

std::string Subtree(const NodeTree& tree, const std::string& key) {
    std::string out;
    AppendSubtree(tree.Item(key), 0, out);
    return out;
}

std::string ExpectedMemberTag(const std::vector<Member>& members, std::size_t index) {
    // Example: members "a" (3 bytes) and "bc" (5 bytes). The directory adds 1+1+4+4 = 10 and
    // 2+1+4+4 = 11, so data starts at 33. Index 1 then adds 3, giving "36 5" followed by a NUL.
    std::size_t offset = 12;
    for (const Member& m : members) offset += m.name.size() + 1 + 4 + 4;
    for (std::size_t i = 0; i < index; ++i) offset += members[i].data.size();
    return std::to_string(offset) + " " + std::to_string(members[index].data.size()) +
           std::string(1, '\0');
}

std::string WithMemberTags(std::string text, const std::vector<Member>& members) {
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::string placeholder = "{" + members[i].name + "}";
        std::string tag = Escaped(ExpectedMemberTag(members, i));
        // The search resumes after the inserted tag, so text inside a tag that happens to match a
        // placeholder is not replaced again.
        for (auto at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + tag.size())) {
            text.replace(at, placeholder.size(), tag);
        }
    }
    return text;
}

}  // namespace orvane::testkit
