#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "gamedata/game_files.h"

namespace orvane {
class GameBrowser;
class Node;
}  // namespace orvane

namespace orvane::tool {

// The options of the commands that open the game: "--script" and "--game DIR".
struct GameOptions {
    bool scriptMode = false;
    GameLocation location;
};

// Takes args[i] (and the value after it) when it is one of the game options, moving i to the
// last argument taken.
bool TakeGameOption(const std::vector<std::string>& args, std::size_t& i, GameOptions& options);

// What expanding the node does, as the user can expand it: only a collapsed node with children.
void ExpandAsUser(GameBrowser& browser, Node* node);

// The message for a key that names no node; the commands then end with status 2.
int NoSuchNode(const std::string& key);

}  // namespace orvane::tool
