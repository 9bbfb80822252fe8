#pragma once

namespace orvane {

struct GameLocation;
struct GameSearch;
class PlatformServices;

// Finds the game as FindGame does and records where it came from. A root archive found in the
// current folder or on a CD is copied into the program folder and read from there from now on.
// When the game is found nowhere, asks the user to insert the CD until it is found; false when
// the user cancels.
bool LocateGame(GameLocation& location, PlatformServices& services, const GameSearch& search);

}  // namespace orvane
