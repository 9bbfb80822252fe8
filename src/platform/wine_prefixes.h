#pragma once

#include <string>
#include <vector>

namespace orvane {

// The folders of the desktop session that prefixes are looked for in.
struct DesktopFolders {
    std::string home;        // $HOME
    std::string dataHome;    // $XDG_DATA_HOME, default home/.local/share
    std::string configHome;  // $XDG_CONFIG_HOME, default home/.config
    std::string winePrefix;  // $WINEPREFIX, "" when unset

    static DesktopFolders FromEnvironment();
};

struct WinePrefix {
    std::string path;   // the prefix folder, holding user.reg, system.reg and dosdevices
    std::string owner;  // who keeps it: "WINEPREFIX", "Wine", "Lutris", "Bottles", ...
};

// The Wine prefixes of this session, in the order they are searched: $WINEPREFIX, ~/.wine, then
// those of Lutris (its game settings, then ~/Games), Bottles (also its Flatpak), PlayOnLinux and
// Steam (compatdata/*/pfx in every library). Each folder counts once, under its first owner;
// folders without user.reg or system.reg are not prefixes.
std::vector<WinePrefix> FindWinePrefixes(const DesktopFolders& folders);

// The "prefix:" values of Lutris game settings (YAML), with "~" standing for home.
std::vector<std::string> ParseLutrisPrefixes(const std::string& yaml, const std::string& home);

}  // namespace orvane
