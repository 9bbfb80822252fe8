#include "platform/file_match.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/case_names.h"
#include "platform/folder_index.h"

// Every file-system question below passes an error code: a folder that cannot be read or a name
// that is not there is an answer ("no match"), never an exception.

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

// The entry of dir named name, ignoring letter case (an exact match first).
std::optional<fs::path> FindEntry(FolderIndex& index, const fs::path& dir, const std::string& name,
                                  PathKind kind) {
    auto found = FindEntryIgnoringCase(dir.string(), name, kind, &index);
    if (!found) return std::nullopt;
    return fs::path(*found);
}

struct SplitPath {
    fs::path start;                  // "/" for absolute paths, empty for relative ones
    std::vector<std::string> names;  // the folder names, then the last name ("" after a "/")
};

SplitPath Split(std::string_view path) {
    std::string local(path);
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
        if (name == "." || name == "..") {
            dir /= name;
            continue;
        }
        auto found = FindEntry(index, dir, name, PathKind::Folder);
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
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (IsHidden(entry) || !IsRegularFile(dir / entry)) continue;
        if (pattern.empty() || WildcardMatch(qpattern, QString::fromStdString(entry))) return true;
    }
    return false;
}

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
    auto file = FindEntry(index, *dir, last, PathKind::File);
    if (!file) return std::nullopt;
    return file->string();
}

}  // namespace

bool FileExists(std::string_view path) {
    if (path.empty()) return false;
    FolderIndex index;  // a single question: nothing to keep
    SplitPath split = Split(path);
    const std::string& last = split.names.back();
    if (!last.empty() && !HasWildcard(last)) return ResolveFile(index, path).has_value();
    auto dir = ResolveFolders(index, split);
    return dir && FolderHasMatchingFile(*dir, last);
}

std::optional<std::string> FindFile(std::string_view path, FolderIndex* listings) {
    FolderIndex once;
    return ResolveFile(listings != nullptr ? *listings : once, path);
}

std::optional<std::string> FindFolderOf(std::string_view path, FolderIndex* listings) {
    FolderIndex once;
    auto dir = ResolveFolders(listings != nullptr ? *listings : once, Split(path));
    if (!dir) return std::nullopt;
    return dir->string();
}

}  // namespace orvane
