/*
 * Collects the Wine prefixes of a desktop session. FindWinePrefixes feeds candidate folders into a
 * PrefixList in a fixed order: the environment, Lutris game settings and ~/Games, Bottles,
 * PlayOnLinux and the compatdata folders of every Steam library. PrefixList keeps only folders
 * holding user.reg or system.reg that resolve, and drops any whose resolved path it already holds,
 * so the first owner to name a folder keeps it. ParseLutrisPrefixes picks prefix lines out of
 * Lutris YAML line by line, without a YAML parser.
 */
#include "platform/wine_prefixes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/small_file.h"
#include "platform/steam_libraries.h"

namespace fs = std::filesystem;

namespace orvane {

namespace {

// 1 << 20 bytes, 1 MiB; a larger Lutris settings file is skipped.
constexpr std::uintmax_t kMaxLutrisFileBytes = 1u << 20;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool IsPrefix(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "user.reg", ec) ||
           fs::is_regular_file(folder / "system.reg", ec);
}

// The entries of a folder, sorted by name so that the search order does not depend on the disk.
std::vector<fs::path> SortedEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // A folder that cannot be listed gives no entries, and an error part way keeps the entries
    // read so far.
    for (; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

class PrefixList {
public:
    void Add(const fs::path& folder, const char* owner) {
        // An empty folder, such as an unset WINEPREFIX, is passed over before any disk check.
        if (folder.empty() || !IsPrefix(folder)) return;
        std::error_code ec;
        fs::path real = fs::canonical(folder, ec);
        if (ec) return;
        if (std::find(seen_.begin(), seen_.end(), real) != seen_.end()) return;
        seen_.push_back(real);
        // The stored path is the given one, lexically normalized, not the resolved one.
        prefixes_.push_back({folder.lexically_normal().string(), owner});
    }
    void AddEach(const fs::path& parent, const char* owner, const char* inside = "") {
        for (const fs::path& entry : SortedEntries(parent)) {
            // With inside set, each entry's subfolder is tried instead, as in compatdata/<id>/pfx.
            Add(*inside != '\0' ? entry / inside : entry, owner);
        }
    }
    std::vector<WinePrefix> Take() { return std::move(prefixes_); }

private:
    std::vector<WinePrefix> prefixes_;
    std::vector<fs::path> seen_;
};

// Cuts trailing blanks only, since the caller has already skipped the leading ones, then removes
// one matching pair of quotes.
std::string Unquoted(std::string value) {
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

void AddLutris(PrefixList& list, const DesktopFolders& folders) {
    for (const std::string& settings :
         {folders.configHome + "/lutris/games", folders.dataHome + "/lutris/games"}) {
        for (const fs::path& file : SortedEntries(settings)) {
            if (file.extension() != ".yml") continue;
            SmallFile yaml = ReadSmallFile(file.string(), kMaxLutrisFileBytes);
            if (!yaml.ok) continue;
            for (const std::string& prefix : ParseLutrisPrefixes(yaml.text, folders.home)) {
                list.Add(prefix, "Lutris");
            }
        }
    }
    // Lutris installs a game into ~/Games/<name> and makes that folder its prefix.
    list.AddEach(folders.home + "/Games", "Lutris");
}

}  // namespace

DesktopFolders DesktopFolders::FromEnvironment() {
    DesktopFolders folders;
    folders.home = Environment("HOME");
    // Without HOME every home-based folder becomes relative to the working folder.
    if (folders.home.empty()) folders.home = ".";
    folders.dataHome = Environment("XDG_DATA_HOME");
    if (folders.dataHome.empty()) folders.dataHome = folders.home + "/.local/share";
    folders.configHome = Environment("XDG_CONFIG_HOME");
    if (folders.configHome.empty()) folders.configHome = folders.home + "/.config";
    folders.winePrefix = Environment("WINEPREFIX");
    return folders;
}

std::vector<std::string> ParseLutrisPrefixes(const std::string& yaml, const std::string& home) {
    std::vector<std::string> prefixes;
    std::size_t begin = 0;
    while (begin < yaml.size()) {
        std::size_t end = yaml.find('\n', begin);
        if (end == std::string::npos) end = yaml.size();
        std::string line = yaml.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t lead = line.find_first_not_of(" \t");
        // Only a line whose first non-blank text is "prefix:" counts, at any indentation.
        if (lead == std::string::npos || line.compare(lead, 7, "prefix:") != 0) continue;
        std::size_t valueStart = line.find_first_not_of(" \t", lead + 7);
        if (valueStart == std::string::npos) continue;
        std::string value = Unquoted(line.substr(valueStart));
        // Example: with home "/home/u", the line   prefix: "~/Games/foo" gives ~/Games/foo after
        // Unquoted and then /home/u/Games/foo.
        if (value == "~" || value.rfind("~/", 0) == 0) value = home + value.substr(1);
        if (!value.empty()) prefixes.push_back(value);
    }
    return prefixes;
}

std::vector<WinePrefix> FindWinePrefixes(const DesktopFolders& folders) {
    PrefixList list;
    // The order of these calls is the search order, and it decides the owner of a folder reached
    // two ways.
    list.Add(folders.winePrefix, "WINEPREFIX");
    list.Add(folders.home + "/.wine", "Wine");
    AddLutris(list, folders);
    list.AddEach(folders.dataHome + "/bottles/bottles", "Bottles");
    list.AddEach(folders.home + "/.var/app/com.usebottles.bottles/data/bottles/bottles", "Bottles");
    list.AddEach(folders.home + "/.PlayOnLinux/wineprefix", "PlayOnLinux");
    for (const std::string& library : FindSteamLibraries(folders.home, folders.dataHome)) {
        list.AddEach(library + "/steamapps/compatdata", "Steam", "pfx");
    }
    return list.Take();
}

}  // namespace orvane
