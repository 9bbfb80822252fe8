#include "app/startup.h"

#include <filesystem>

#include "gamedata/game_files.h"
#include "gamedata/game_search.h"
#include "platform/paths.h"
#include "platform/platform_services.h"

namespace orvane {

namespace {

const char* kNotInstalled =
    "Orvane is not installed.\r\n"
    "To View the game content from the CD's,\r\n"
    "insert CD 4 and press 'OK'";

// The root archive found in the current folder or on a CD is read from a copy in the program
// folder from now on, so the CD can leave the drive.
void CopyRootArchive(GameLocation& location) {
    CreateProgramFolder();
    location.localRootFolder = ProgramFolder();
    std::error_code ec;
    std::filesystem::copy_file(location.origin.found, location.localRootFolder + kRootArchive,
                               std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace

bool LocateGame(GameLocation& location, PlatformServices& services, const GameSearch& search) {
    // A disc inserted since the last try is a new mount: each try looks at the drives again.
    while (!FindGame(location, search)) {
        if (location.origin.source == GameSource::CommandLine) return true;
        MessageResult answer =
            services.ShowMessage({kNotInstalled, "", MessageIcon::None, MessageButtons::OkCancel});
        if (answer == MessageResult::Cancel) return false;
    }
    const GameSource source = location.origin.source;
    if (source == GameSource::CurrentFolder || source == GameSource::Cd) CopyRootArchive(location);
    return true;
}

}  // namespace orvane
