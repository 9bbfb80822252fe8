/*
 * Resolves a name inside a folder ignoring case: the name as spelled is tried first, then each
 * match a FolderIndex reports, and the first entry of the wanted kind wins. Hidden names fail only
 * the file test, so a folder starting with "." can still be found.
 */
#include "platform/case_names.h"

#include <filesystem>

#include "platform/folder_index.h"

namespace fs = std::filesystem;

namespace orvane {

namespace {

bool IsHidden(std::string_view name) {
    return !name.empty() && name[0] == '.';
}

bool Accepts(const fs::path& path, std::string_view name, PathKind kind) {
    std::error_code ec;
    if (kind == PathKind::Folder) return fs::is_directory(path, ec);
    return !IsHidden(name) && fs::is_regular_file(path, ec);
}

}  // namespace

std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, std::string_view name,
                                                 PathKind kind, FolderIndex* listings) {
    if (name.empty()) return std::nullopt;
    const fs::path dir(folder);
    const fs::path exact = dir / std::string(name);
    if (Accepts(exact, name, kind)) return exact.string();
    FolderIndex once;
    // Without listings, a local index serves this single call and is discarded with it.
    FolderIndex& index = listings != nullptr ? *listings : once;
    for (const std::string& entry : index.Matches(dir, std::string(name))) {
        if (Accepts(dir / entry, entry, kind)) return (dir / entry).string();
    }
    return std::nullopt;
}

}  // namespace orvane
