#include "app/startup.h"

#include <filesystem>

#include "gamedata/global.h"
#include "platform/drives.h"
#include "platform/paths.h"
#include "platform/platform_services.h"
#include "platform/registry.h"

namespace orvane {

namespace {

constexpr const char* kGameKey = "Software\\Brandovar\\Velkin";

const char* kNotInstalled =
    "Orvane is not installed.\r\n"
    "To View the game content from the CD's,\r\n"
    "insert CD 4 and press 'OK'";

// Copies the root archive found in the current folder or on a CD into the program folder, and
// reads it from there from now on.
bool FindRootArchiveCopy(GameLocation& location, PlatformServices& services) {
    while (true) {
        std::string found = LocateGameFile(location, kRootArchive);
        if (!found.empty()) {
            CreateProgramFolder();
            location.localRootFolder = ProgramFolder();
            std::error_code ec;
            std::filesystem::copy_file(found, location.localRootFolder + kRootArchive,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            return true;
        }
        MessageResult answer =
            services.ShowMessage({kNotInstalled, "", MessageIcon::None, MessageButtons::OkCancel});
        if (answer == MessageResult::Cancel) return false;
        // A disc inserted since is a new mount: look at the drives again.
        location.cdRoots = FindCdDrives();
    }
}

}  // namespace

bool LocateGame(GameLocation& location, PlatformServices& services) {
    location.installFolder = ReadRegString(kHKeyCurrentUser, kGameKey, "Root");
    location.cdRoots = FindCdDrives();
    if (location.installFolder.empty()) {
        if (FileExists(ProgramFolder() + kRootArchive)) {
            location.localRootFolder = ProgramFolder();
        } else if (!FindRootArchiveCopy(location, services)) {
            return false;
        }
    } else if (location.installFolder.back() != '/' && location.installFolder.back() != '\\') {
        location.installFolder += '/';
    }
    return true;
}

}  // namespace orvane
