#pragma once

namespace orvane {

struct GameLocation;
class PlatformServices;

// Finds the game: the install folder kept in the settings store, else the root archive in the
// program folder, else the root archive in the current folder or on a CD, which is copied into
// the program folder. Asks the user to insert the CD until found; false when the user cancels.
bool LocateGame(GameLocation& location, PlatformServices& services);

}  // namespace orvane
