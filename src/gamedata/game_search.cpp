/*
 * Finds where the game's files live and describes that place. FindGame tries its sources in a
 * fixed order, filling one GameLocation and recording in its origin which source answered.
 * FindUninstalled is the last resort and relies on the install folder still being empty, so that
 * LocateGameFile looks relative to the current folder and then on each CD. DescribeGamePath turns
 * the recorded origin into text through FromWhere.
 */
#include "gamedata/game_search.h"

#include <filesystem>

#include "gamedata/game_files.h"
#include "platform/drives.h"
#include "platform/file_match.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/wine_install.h"

namespace orvane {

namespace {

std::string AsFolder(std::string path) {
    // Appends "/" unless the path already ends in either separator; an empty path becomes "/".
    if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
    return path;
}

std::string AbsoluteFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // When no absolute path can be formed the given path is kept; otherwise "." and ".." steps are
    // dropped, so "../game" run from "/home/u/run" gives "/home/u/game/".
    return AsFolder(ec ? path : absolute.lexically_normal().string());
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The root archive in the current folder or on a CD, as the game's other files will be.
bool FindUninstalled(GameLocation& location) {
    // The install folder is still empty here, so the first place looked at is relative to the
    // current folder, then each CD.
    Result<std::string> found = LocateGameFile(location, kRootArchive);
    if (!found) return false;
    location.origin.found = *found;
    location.origin.source = GameSource::CurrentFolder;
    for (const std::string& root : location.cdRoots) {
        // The root is compared as a folder, so a CD at "/mnt/cd" does not claim a file found under
        // "/mnt/cd2".
        if (StartsWith(*found, AsFolder(root))) {
            location.origin.source = GameSource::Cd;
            location.origin.cdRoot = root;
            break;
        }
    }
    return true;
}

std::string CurrentFolder() {
    std::error_code ec;
    return AsFolder(std::filesystem::current_path(ec).string());
}

std::string FromWhere(const GameOrigin& origin) {
    switch (origin.source) {
        case GameSource::CommandLine:
            return "Given on the command line for this run.";
        case GameSource::Store:
            return "Recorded in the settings, " + RegistryPath() + ".";
        case GameSource::WinePrefix:
            return "Recorded as " + origin.wine.windowsPath + " in the Wine prefix " +
                   origin.wine.prefix.path + " (" + origin.wine.prefix.owner + ", " +
                   origin.wine.hive + ").";
        case GameSource::ProgramFolder:
            return "The root archive is read from its copy in " + ProgramFolder() +
                   ", the other files from the current folder or a game CD.";
        case GameSource::CurrentFolder:
            return "The game is read from the current folder, " + CurrentFolder() + ".";
        case GameSource::Cd:
            return "The game is read from the CD at " + origin.cdRoot + ".";
        case GameSource::NotFound:
            break;
    }
    return "The game was found nowhere.";
}

}  // namespace

bool FindGame(GameLocation& location, const GameSearch& search) {
    // Starts from an empty location so nothing from an earlier search survives, and lists the CDs
    // before any return so every outcome has them.
    location = GameLocation{};
    location.cdRoots = FindCdDrives();
    if (!search.gameFolder.empty()) {
        location.installFolder = AbsoluteFolder(search.gameFolder);
        location.origin.source = GameSource::CommandLine;
        // The folder and origin stay recorded even when the archive is missing there, and no later
        // source is tried.
        return FileExists(location.installFolder + kRootArchive);
    }
    location.installFolder = ReadStoredString(kHKeyCurrentUser, kGameRegistryKey, kGameRootValue);
    if (!location.installFolder.empty()) {
        location.installFolder = AsFolder(location.installFolder);
        location.origin.source = GameSource::Store;
        // A stored folder answers true without checking that the archive is in it.
        return true;
    }
    const WineInstallQuery query{kGameRegistryKey, kGameRootValue, kRootArchive};
    if (auto wine = FindWineInstall(FindWinePrefixes(search.desktop), query, search.notes)) {
        // The folder is copied out before the whole result is moved into the origin.
        location.installFolder = wine->folder;
        location.origin.source = GameSource::WinePrefix;
        location.origin.wine = std::move(*wine);
        return true;
    }
    if (FileExists(ProgramFolder() + kRootArchive)) {
        // The install folder stays empty: only the root archive comes from the program folder, the
        // other files from wherever LocateGameFile finds them.
        location.localRootFolder = ProgramFolder();
        location.origin.source = GameSource::ProgramFolder;
        return true;
    }
    return FindUninstalled(location);
}

std::string DescribeGamePath(const GameLocation& location) {
    std::string text = location.installFolder.empty() ? std::string("Orvane is not installed.")
                                                      : "Orvane Path is " + location.installFolder;
    return text + "\r\n" + FromWhere(location.origin);
}

}  // namespace orvane
