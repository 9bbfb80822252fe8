#include <iostream>

#include "commands.h"
#include "console_services.h"
#include "game_options.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"
#include "gamedata/tree_dump.h"

namespace orvane::tool {

int TreeCommand(const std::vector<std::string>& args) {
    GameOptions game;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!TakeGameOption(args, i, game)) keys.push_back(args[i]);
    }

    NodeTree tree;
    ConsoleServices services;
    QuietHost host(/*fileMode=*/!game.scriptMode);
    GameBrowser browser(tree, game.location, services, host);
    browser.OpenGame();
    for (const std::string& key : keys) {
        Node* node = tree.Find(key);
        if (node == nullptr) return NoSuchNode(key);
        ExpandAsUser(browser, node);
    }
    std::cout << DumpTree(tree);
    return 0;
}

}  // namespace orvane::tool
