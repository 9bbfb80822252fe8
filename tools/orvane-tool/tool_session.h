#pragma once

#include <string>
#include <vector>

#include "console_notices.h"
#include "game_options.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"

namespace orvane::tool {

// The game opened as the viewer opens it, without a window.
struct ToolSession {
    explicit ToolSession(const GameOptions& options);

    // Opens the game, then expands each key in turn as the user would. False, with a line on
    // stderr, when a key names no node.
    bool Open(const std::vector<std::string>& keys);

    NodeTree tree;
    ConsoleNotices notices;
    QuietHost host;
    GameBrowser browser;
};

}  // namespace orvane::tool
