#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/wine_prefixes.h"

namespace orvane {

// What a program installed under Wine recorded about itself.
struct WineInstallQuery {
    std::string subkey;        // under HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE: "Software\\..."
    std::string valueName;     // a string value holding the install folder
    std::string requiredFile;  // a file that the install folder must hold
};

struct WineInstall {
    std::string folder;       // the local install folder, ending in "/"
    WinePrefix prefix;        // where it was found
    std::string hive;         // "user.reg" or "system.reg"
    std::string windowsPath;  // the value as the registry holds it
};

// Looks in each prefix in turn: the value in user.reg (the current user's hive), then in
// system.reg (also the 32-bit programs' view under Software\Wow6432Node), each mapped to a local
// folder. The first folder that holds the required file wins. Files that cannot be read are
// skipped. Each step is told to note (for a diagnosis), when given.
std::optional<WineInstall> FindWineInstall(const std::vector<WinePrefix>& prefixes,
                                           const WineInstallQuery& query,
                                           std::vector<std::string>* notes = nullptr);

}  // namespace orvane
