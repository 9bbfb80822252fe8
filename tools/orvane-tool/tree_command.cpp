#include <cstdio>
#include <iostream>

#include "commands.h"
#include "console_services.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"
#include "gamedata/tree_dump.h"

namespace orvane::tool {

int TreeCommand(const std::vector<std::string>& args) {
    bool scriptMode = false;
    GameLocation location;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--script") {
            scriptMode = true;
        } else if (args[i] == "--game" && i + 1 < args.size()) {
            location.installFolder = args[++i];
            if (location.installFolder.back() != '/') location.installFolder += '/';
        } else {
            keys.push_back(args[i]);
        }
    }

    NodeTree tree;
    ConsoleServices services;
    QuietHost host(/*fileMode=*/!scriptMode);
    GameBrowser browser(tree, location, services, host);
    browser.OpenGame();
    for (const std::string& key : keys) {
        Node* node = tree.Find(key);
        if (node == nullptr) {
            std::fprintf(stderr, "orvane-tool: no node has the key %s\n", key.c_str());
            return 2;
        }
        // The user can expand only a node that shows children and is not expanded yet.
        if (node->children() > 0 && !node->expanded()) browser.NodeExpand(node);
    }
    std::cout << DumpTree(tree);
    return 0;
}

}  // namespace orvane::tool
