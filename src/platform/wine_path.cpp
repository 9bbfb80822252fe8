/*
 * Turns a Windows path into a local folder of a Wine prefix. MapWindowsFolder normalizes
 * separators, strips a long-path mark, resolves the drive through dosdevices and then each name
 * from FolderNames one step at a time with a case-ignoring lookup, failing as soon as a step finds
 * nothing.
 */
#include "platform/wine_path.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace orvane {

namespace {

// "\\?\C:\..." and "\??\C:\..." name the same path as "C:\...".
std::string_view WithoutLongPathMark(std::string_view path) {
    for (std::string_view mark : {"\\\\?\\", "\\??\\"}) {
        if (path.substr(0, mark.size()) == mark) return path.substr(mark.size());
    }
    return path;
}

// The names after the drive, with "." dropped and ".." taken back.
std::vector<std::string> FolderNames(std::string_view rest) {
    std::vector<std::string> names;
    std::size_t begin = 0;
    // Example: "\Games\..\Orvane" splits into "", "Games", "..", "Orvane"; the empty name is
    // skipped and ".." pops "Games", leaving ["Orvane"]. The loop runs once past the last
    // backslash so the final name is read.
    while (begin <= rest.size()) {
        std::size_t end = rest.find('\\', begin);
        if (end == std::string_view::npos) end = rest.size();
        std::string name(rest.substr(begin, end - begin));
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(std::move(name));
        }
        begin = end + 1;
    }
    return names;
}

}  // namespace

std::optional<std::string> MapWindowsFolder(const std::string& prefix,
                                            std::string_view windowsPath) {
    std::string path(windowsPath);
    // Forward slashes become backslashes first, so the mark and drive checks see one form.
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    std::string_view rest = WithoutLongPathMark(path);
    const bool hasDrive =
        rest.size() >= 2 && rest[1] == ':' &&
        ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= 'A' && rest[0] <= 'Z'));
    if (!hasDrive) return std::nullopt;
    auto folder =
        FindEntryIgnoringCase(prefix + "/dosdevices", rest.substr(0, 2), PathKind::Folder);
    if (!folder) return std::nullopt;
    for (const std::string& name : FolderNames(rest.substr(2))) {
        folder = FindEntryIgnoringCase(*folder, name, PathKind::Folder);
        if (!folder) return std::nullopt;
    }
    // The drive links point into drive_c or elsewhere on the machine: show where it really is.
    std::error_code ec;
    fs::path real = fs::canonical(*folder, ec);
    // If the folder cannot be resolved, the path as found is returned.
    std::string result = ec ? *folder : real.string();
    if (result.empty() || result.back() != '/') result += '/';
    return result;
}

}  // namespace orvane
