#pragma once

#include <string>

#include "platform/wine_install.h"

namespace orvane {

// Where the game's files were found at start-up.
enum class GameSource {
    NotFound,
    CommandLine,    // --game: for this run only
    Store,          // the install folder recorded in the settings store
    WinePrefix,     // the install folder that the game recorded inside a Wine prefix
    ProgramFolder,  // not installed: the root archive's copy in the program folder
    CurrentFolder,  // not installed: the current folder holds the game
    Cd,             // not installed: a game CD holds it
};

struct GameOrigin {
    GameSource source = GameSource::NotFound;
    WineInstall wine;    // for WinePrefix
    std::string cdRoot;  // for Cd: the CD's mount point
    std::string found;   // for CurrentFolder and Cd: the root archive's path as found
};

}  // namespace orvane
