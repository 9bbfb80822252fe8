/*
 * Turns game file names into real local paths, matching each folder and file name ignoring letter
 * case, and answers questions about those files. Split breaks a path into names, ResolveFolders
 * walks the folders through a FolderIndex, and ResolveFile tries the exact spelling before that
 * walk. FileExists adds "*" and "?" matching in the last name. LocateGameFile applies this to a
 * key in the install folder and then on each CD, refusing names that climb out of them;
 * RequireGameFile, CheckNodeFile, IsStereo and ShellOpen build on it.
 */
#include "gamedata/global.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/ascii.h"
#include "base/byte_range.h"
#include "base/game_error.h"
#include "base/text_codec.h"
#include "gamedata/node_tree.h"
#include "platform/case_names.h"
#include "platform/platform_services.h"

namespace fs = std::filesystem;

namespace orvane {

namespace {

bool IsHidden(const std::string& name) {
    return !name.empty() && name[0] == '.';
}

bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

enum class Want { File, Directory };

// The entry of dir named name, ignoring letter case (an exact match first).
std::optional<fs::path> FindEntry(FolderIndex& index, const fs::path& dir, const std::string& name,
                                  Want want) {
    auto found = FindEntryIgnoringCase(
        dir.string(), name, want == Want::File ? PathKind::File : PathKind::Folder, &index);
    if (!found) return std::nullopt;
    return fs::path(*found);
}

struct SplitPath {
    fs::path start;                  // "/" for absolute paths, empty for relative ones
    std::vector<std::string> names;  // the folder names, then the last name ("" after a "/")
};

SplitPath Split(std::string_view path) {
    std::string local(path);
    // Both separators count alike: "a\b/" gives no start and the names "a", "b", "", while "/x//y"
    // gives start "/" and "x", "y". Empty names between slashes are dropped; only the last name is
    // kept even when empty.
    std::replace(local.begin(), local.end(), '\\', '/');
    SplitPath split;
    if (!local.empty() && local[0] == '/') split.start = "/";
    std::size_t begin = 0;
    while (true) {
        std::size_t slash = local.find('/', begin);
        std::string name = local.substr(begin, slash == std::string::npos ? slash : slash - begin);
        if (slash == std::string::npos) {
            split.names.push_back(name);
            break;
        }
        if (!name.empty()) split.names.push_back(name);
        begin = slash + 1;
    }
    return split;
}

// Resolves every folder name of the split path; nothing when one is missing.
std::optional<fs::path> ResolveFolders(FolderIndex& index, const SplitPath& split) {
    fs::path dir = split.start;
    for (std::size_t i = 0; i + 1 < split.names.size(); ++i) {
        const std::string& name = split.names[i];
        // "." and ".." are appended as written rather than matched against a listing.
        if (name == "." || name == "..") {
            dir /= name;
            continue;
        }
        auto found = FindEntry(index, dir, name, Want::Directory);
        if (!found) return std::nullopt;
        dir = *found;
    }
    return dir;
}

bool HasWildcard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

bool WildcardMatch(const QString& pattern, const QString& name) {
    // Iterative glob with backtracking over the last "*": linear in practice, never recursive.
    qsizetype p = 0, n = 0, star = -1, mark = 0;
    // For "a*c" against "abbc": "a" matches, then "*" records star 1 and mark 1. Each "b" fails
    // against "c", so the star absorbs one more character and retries, until "c" meets "c" and the
    // pattern ends, giving true. Letters compare case-folded, "?" takes any one character, and
    // trailing stars match an empty rest.
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool FolderHasMatchingFile(const fs::path& dir, const std::string& pattern) {
    QString qpattern = QString::fromStdString(pattern);
    std::error_code ec;
    // An empty folder stands for the current one, as for a relative path without folders.
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (IsHidden(entry) || !IsRegularFile(dir / entry)) continue;
        // An empty pattern, from a path ending in a separator, accepts the first visible regular
        // file.
        if (pattern.empty() || WildcardMatch(qpattern, QString::fromStdString(entry))) return true;
    }
    return false;
}

// The actual local path of the regular file a path names, ignoring letter case.
std::optional<std::string> ResolveFile(FolderIndex& index, std::string_view path) {
    if (path.empty()) return std::nullopt;
    SplitPath split = Split(path);
    const std::string& last = split.names.back();
    if (last.empty()) return std::nullopt;
    // Most names are spelled as on disk: one look-up settles them, with the same result as
    // matching name by name (an exact match comes first there too).
    fs::path exact = split.start;
    for (const std::string& name : split.names) exact /= name;
    if (!IsHidden(last) && IsRegularFile(exact)) return exact.string();
    auto dir = ResolveFolders(index, split);
    if (!dir) return std::nullopt;
    auto file = FindEntry(index, *dir, last, Want::File);
    if (!file) return std::nullopt;
    return file->string();
}

// Keys name files below the game's folders; a rooted name or a ".." step in a resource tree's
// string would reach any file on the machine.
bool LeavesGameFolder(std::string_view name) {
    // Rooted names are refused outright; then every name between separators is checked, so
    // "a\..\b" is refused while "a..b" is not. The caller has already rejected an empty name.
    if (name.front() == '\\' || name.front() == '/') return true;
    std::size_t begin = 0;
    while (begin <= name.size()) {
        std::size_t end = name.find_first_of("\\/", begin);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(begin, end - begin) == "..") return true;
        begin = end + 1;
    }
    return false;
}

}  // namespace

std::string LocateGameFile(const GameLocation& location, std::string_view nameOrKey) {
    // The copied root archive is used only when asked for by exactly its name, not as a key with
    // further fields.
    if (nameOrKey == kRootArchive && !location.localRootFolder.empty()) {
        return ResolveFile(location.folders, location.localRootFolder + kRootArchive).value_or("");
    }
    // Only the key's first field names the file: "data/a.xarc|member" looks for "data/a.xarc"; a
    // name without "|" is taken whole.
    std::string_view name = nameOrKey.substr(0, nameOrKey.find('|'));
    // An empty name, or one that climbs out of the game folders, is reported as not found.
    if (name.empty() || LeavesGameFolder(name)) return "";
    if (auto found = ResolveFile(location.folders, location.installFolder + ToLocalPath(name)))
        return *found;
    for (const std::string& root : location.cdRoots) {
        if (auto found = ResolveFile(location.folders, root + "/" + ToLocalPath(name)))
            return *found;
    }
    return "";
}

std::string GameFilePath(const GameLocation& location, std::string_view nameOrKey) {
    if (nameOrKey == kRootArchive && !location.localRootFolder.empty()) {
        return location.localRootFolder + kRootArchive;
    }
    // This neither checks existence nor refuses names that leave the game folders; it only builds
    // the first path LocateGameFile would look at.
    return location.installFolder + ToLocalPath(nameOrKey.substr(0, nameOrKey.find('|')));
}

std::string RequireGameFile(const GameLocation& location, std::string_view nameOrKey) {
    std::string path = LocateGameFile(location, nameOrKey);
    if (path.empty()) throw FileNotFoundError(GameFilePath(location, nameOrKey));
    return path;
}

bool FileExists(std::string_view path) {
    try {
        if (path.empty()) return false;
        FolderIndex index;  // a single question: nothing to keep
        SplitPath split = Split(path);
        const std::string& last = split.names.back();
        // A plain last name is resolved as a file; a wildcard or empty last name turns the
        // question into whether its folder holds a matching visible file.
        if (!last.empty() && !HasWildcard(last)) return ResolveFile(index, path).has_value();
        auto dir = ResolveFolders(index, split);
        return dir && FolderHasMatchingFile(*dir, last);
    } catch (...) {
        return false;
    }
}

std::string FileExt(std::string_view name) {
    auto dot = name.rfind('.');
    return ascii::Lowered(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

bool CheckNodeFile(NodeTree& tree, const GameLocation& location, Node* node) {
    try {
        // An exception while locating answers false without greying the node; one from SetGrey
        // also answers false.
        if (!LocateGameFile(location, node->key()).empty()) return true;
        tree.SetGrey(node, true);
    } catch (...) {
    }
    return false;
}

bool IsStereo(const GameLocation& location, const Node& node) {
    std::string path = LocateGameFile(location, node.key());
    if (path.empty()) return false;
    // A tag holding a NUL gives the read position through TagOffset; otherwise reading starts at
    // the file's first byte.
    std::uint64_t start = node.tagHasNul() ? TagOffset(node.tag()) : 0;
    // Sound headers are small and a load probes thousands: reading beats mapping the file.
    const std::string bytes = ReadBytesAt(path, start, 100);
    std::string_view header = bytes;
    // Everything up to and including the first NUL is skipped, so the fields are read from what
    // follows it.
    if (auto nul = header.find('\0'); nul != std::string_view::npos) {
        header.remove_prefix(nul + 1);
    }
    // The search starts at index 1 so a leading space is not taken as the first separator. The
    // channel field lies between the first two spaces: "snd 1 22050" gives first 3, second 5 and
    // the field "1", which answers true.
    auto first = header.size() > 1 ? header.find(' ', 1) : std::string_view::npos;
    auto second = first == std::string_view::npos ? first : header.find(' ', first + 1);
    if (second == std::string_view::npos) {
        throw MalformedFileError(path, start, "sound header without its channel field");
    }
    return header.substr(first + 1, second - first - 1) == "1";
}

std::string ReplaceForbiddenCharacters(std::string_view name) {
    std::string safe(name);
    for (char& c : safe) {
        switch (c) {
            case '"':
            case '\\':
            case '/':
            case ':':
            case '*':
            case '?':
            case '<':
            case '>':
            case '|':
                c = '-';
                break;
            default:
                break;
        }
    }
    return safe;
}

int ShellOpen(PlatformServices& services, std::string_view path) {
    // The path must match something, which also guarantees it is not empty before back() is read.
    if (!FileExists(path)) return 0;
    std::string local(path);
    std::replace(local.begin(), local.end(), '\\', '/');
    FolderIndex index;
    if (local.back() != '/') {
        // A file is replaced by its spelling on disk; when that fails, as for a wildcard name, the
        // path is handed over as given. A folder path ending in "/" splits into folder names and a
        // last empty name, so ResolveFolders resolves all of it.
        local = ResolveFile(index, path).value_or(local);
    } else if (auto dir = ResolveFolders(index, Split(path))) {
        local = dir->string() + "/";  // the folder as it is spelled on disk
    }
    // The desktop is handed absolute paths: a game in the current folder gives relative ones.
    std::error_code ec;
    fs::path absolute = fs::absolute(local, ec);
    if (!ec) local = absolute.lexically_normal().string();
    return services.OpenWithDesktop(local) ? 42 : 2;
}

}  // namespace orvane
