/*
 * Builds the plain-text detail panes for record and entry nodes: a header of text and key, then
 * the bytes as characters and as hexadecimal.
 */
#include "gamedata/record_details.h"

#include "base/ascii.h"
#include "gamedata/node_tree.h"

namespace orvane {

namespace {

// The bytes as printable characters, others as ".", then as hexadecimal bytes each followed by
// a space, in two paragraphs.
void AppendBothRenderings(std::string& out, std::string_view bytes) {
    // Each byte takes one character plus three for its hex digits and space, and the line breaks
    // add six; bytes "A\x01" give "A." then "41 01 ".
    out.reserve(out.size() + bytes.size() * 4 + 6);
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        out.push_back(b >= 32 && b <= 126 ? c : '.');
    }
    out += "\r\n\r\n";
    for (char c : bytes) {
        ascii::AppendHexByte(out, static_cast<std::uint8_t>(c));
        out.push_back(' ');
    }
    out += "\r\n";
}

}  // namespace

std::string RecordDetails(const Node& node) {
    std::string out = node.text() + "\r\n" + node.key() + "\r\n\r\n";
    // A tag number comes through TagText as decimal digits, so tag 12 dumps as "12" and "31 32 ".
    AppendBothRenderings(out, TagText(node));
    return out;
}

std::string EntryDetails(const Node& node, std::string_view firstBytes, std::uint64_t size) {
    std::string out = node.text() + "\r\n" + node.key() + "\r\n" + std::to_string(size) + " bytes";
    // The note appears only when fewer bytes are shown than the entry holds, as in "10000 bytes,
    // the first 4096 shown".
    if (firstBytes.size() < size) {
        out += ", the first " + std::to_string(firstBytes.size()) + " shown";
    }
    out += "\r\n\r\n";
    AppendBothRenderings(out, firstBytes);
    return out;
}

}  // namespace orvane
