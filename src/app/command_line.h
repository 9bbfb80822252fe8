#pragma once

#include <QStringList>
#include <string>

namespace orvane {

// What the viewer's command line asks for, after Qt took its own options.
struct ViewerArguments {
    bool run = true;          // false: print the message and end with exitCode
    int exitCode = 0;         // 0 after --help and --version, 2 after a usage error
    std::string message;      // help or version (standard output), or the error (standard error)
    std::string gameFolder;   // --game DIR: the game for this run, not stored; "" for none
    bool scriptMode = false;  // --script: open the game in script mode
};

// Whether the arguments ask only for help or the version: then no window system is needed.
bool AsksOnlyForText(int argc, const char* const* argv);

// Parses the arguments (the program's name first). A game folder must hold the root archive.
ViewerArguments ParseViewerArguments(const QStringList& arguments);

}  // namespace orvane
