#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"
#include "platform/notice.h"

namespace orvane::fuzz {

// A game folder of this process, reused by every input; paths inside it are written whole.
const std::string& GameFolder();
void WriteGameFile(const std::string& relative, const std::uint8_t* data, std::size_t size);

// A game session over GameFolder().
struct Session {
    explicit Session(bool fileMode);
    GameLocation location;
    NodeTree tree;
    CollectedNotices notices;
    QuietHost host;
    GameBrowser browser;
};

}  // namespace orvane::fuzz
