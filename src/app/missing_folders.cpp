#include "app/missing_folders.h"

#include <filesystem>

#include "gamedata/game_files.h"
#include "platform/paths.h"

namespace orvane {

namespace {

// Where the folders were looked for: the install folder, else the current folder; and CDs.
QString SearchedPlaces(const GameLocation& location) {
    std::string folder = location.installFolder;
    if (folder.empty()) {
        std::error_code ec;
        folder = std::filesystem::current_path(ec).string() + "/";
    }
    QString places = QString::fromStdString(folder);
    if (!location.cdRoots.empty()) places += " or on a CD";
    return places;
}

}  // namespace

// What to do comes first: a narrow status bar shows the start of the text.
QString MissingFoldersNotice(const GameLocation& location) {
    QString text = "None of the game's folders were found in " + SearchedPlaces(location) +
                   ": start the viewer with --game FOLDER, the folder that holds the game.";
    // A root archive copied by an earlier start explains a game listed from anywhere.
    if (!location.localRootFolder.empty()) {
        text += " Their list was read from a copy in " +
                QString::fromStdString(location.localRootFolder) + ".";
    }
    return text;
}

}  // namespace orvane
