#include "gamedata/record_details.h"

#include "base/ascii.h"
#include "gamedata/node_tree.h"

namespace orvane {

std::string RecordDetails(const Node& node) {
    const std::string tag = TagText(node);
    std::string out;
    out.reserve(node.text().size() + node.key().size() + tag.size() * 4 + 12);
    out += node.text();
    out += "\r\n";
    out += node.key();
    out += "\r\n\r\n";
    for (char c : tag) {
        auto b = static_cast<unsigned char>(c);
        out.push_back(b >= 32 && b <= 126 ? c : '.');
    }
    out += "\r\n\r\n";
    for (char c : tag) {
        ascii::AppendHexByte(out, static_cast<std::uint8_t>(c));
        out.push_back(' ');
    }
    out += "\r\n";
    return out;
}

}  // namespace orvane
