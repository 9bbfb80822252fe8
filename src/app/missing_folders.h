#pragma once

#include <QString>

namespace orvane {

struct GameLocation;

// What the status bar says when none of the game's top-level folders could be located: where
// they were looked for and how to point the viewer at the game.
QString MissingFoldersNotice(const GameLocation& location);

}  // namespace orvane
