/*
 * Helpers shared by the commands: TakeGameOption consumes "--script" and "--game DIR" inside each
 * command's parse loop, ExpandAsUser expands a node only as the user could, and NoSuchNode reports
 * an unknown key and yields status 2.
 */
#include "game_options.h"

#include <cstdio>

#include "gamedata/game_browser.h"
#include "gamedata/node.h"

namespace orvane::tool {

bool TakeGameOption(const std::vector<std::string>& args, std::size_t& i, GameOptions& options) {
    if (args[i] == "--script") {
        options.scriptMode = true;
        return true;
    }
    if (args[i] == "--game" && i + 1 < args.size()) {
        std::string& folder = options.location.installFolder;
        folder = args[++i];
        // The folder always ends in a slash: "" becomes "./" and "data" becomes "data/".
        if (folder.empty()) folder = ".";
        if (folder.back() != '/') folder += '/';
        return true;
    }
    return false;
}

void ExpandAsUser(GameBrowser& browser, Node* node) {
    // A node with no children, or one already expanded, is left as it is.
    if (node->children() > 0 && !node->expanded()) browser.NodeExpand(node);
}

int NoSuchNode(const std::string& key) {
    std::fprintf(stderr, "orvane-tool: no node has the key %s\n", key.c_str());
    return 2;
}

}  // namespace orvane::tool
