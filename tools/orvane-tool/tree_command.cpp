/*
 * Runs the tree command: every argument that is not a game option is a key to expand in turn, then
 * the whole tree is printed; an unknown key ends with status 2.
 */
#include <iostream>

#include "commands.h"
#include "gamedata/tree_dump.h"
#include "tool_session.h"

namespace orvane::tool {

int TreeCommand(const std::vector<std::string>& args) {
    GameOptions game;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!TakeGameOption(args, i, game)) keys.push_back(args[i]);
    }

    ToolSession session(game);
    if (!session.Open(keys)) return 2;
    std::cout << DumpTree(session.tree);
    return 0;
}

}  // namespace orvane::tool
