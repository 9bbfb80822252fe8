/*
 * Makes a Wine prefix on disk for tests: the drive_c and dosdevices folders with their links, and
 * registry hives as text with Wine's header. MakePrefixWithGame creates the prefix first, records
 * C:\Games\Orvane under a "Root" value in user.reg, writes an empty system.reg, and places the
 * root archive in the matching folder under drive_c.
 */
#include "testkit/wine_prefix.h"

#include <filesystem>

#include "testkit/game_dir.h"

namespace orvane::testkit {

std::string WineHiveText(const std::string& body) {
    return "WINE REGISTRY Version 2\n"
           ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
           "\n"
           "#arch=win64\n"
           "\n" +
           body;
}

// Example: C:\Games becomes "C:\\Games" with its quotes.
std::string WineQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

std::string WineRootKey(const std::string& keyPath, const std::string& windowsPath) {
    std::string quotedKey = WineQuoted(keyPath);
    // The key is escaped like a value but written without quotes, so Software\A becomes
    // [Software\\A]; the number after it and the #time line are fixed.
    return "[" + quotedKey.substr(1, quotedKey.size() - 2) + "] 1700000000\n" +
           "#time=1da0f4b1c2d3e4f\n" + "\"Root\"=" + WineQuoted(windowsPath) + "\n\n";
}

void MakeWinePrefix(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder + "/drive_c/windows");
    fs::create_directories(folder + "/dosdevices");
    // The relative target keeps c: pointing inside this prefix; create_directory_symlink throws if
    // the link already exists, so a folder can be made a prefix only once.
    fs::create_directory_symlink("../drive_c", folder + "/dosdevices/c:");
    fs::create_directory_symlink("/", folder + "/dosdevices/z:");
}

void WriteWineHive(const std::string& prefix, const std::string& file, const std::string& body) {
    WriteFile(prefix + "/" + file, WineHiveText(body));
}

void MakePrefixWithGame(const std::string& folder, const std::string& rootArchive) {
    MakeWinePrefix(folder);
    WriteWineHive(folder, "user.reg",
                  WineRootKey("Software\\Brandovar\\Velkin", "C:\\Games\\Orvane"));
    WriteWineHive(folder, "system.reg", "");
    WriteFile(folder + "/drive_c/Games/Orvane/x.xarc", rootArchive);
}

}  // namespace orvane::testkit
