#include "gamedata/game_browser.h"

namespace orvane {

// Texture sets are listed once the texture converter exists; until then the placeholder stays.
void GameBrowser::OpenTm(Node*) {}

}  // namespace orvane
