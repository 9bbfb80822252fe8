#include "platform/case_names.h"

#include <QString>
#include <filesystem>

namespace fs = std::filesystem;

namespace orvane {

namespace {

bool IsHidden(std::string_view name) {
    return !name.empty() && name[0] == '.';
}

bool Accepts(const fs::path& path, std::string_view name, EntryKind kind) {
    std::error_code ec;
    if (kind == EntryKind::Folder) return fs::is_directory(path, ec);
    return !IsHidden(name) && fs::is_regular_file(path, ec);
}

bool SameNameIgnoringCase(const std::string& a, std::string_view b) {
    return QString::fromStdString(a).compare(
               QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
               Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, std::string_view name,
                                                 EntryKind kind) {
    if (name.empty()) return std::nullopt;
    const fs::path dir(folder);
    const fs::path exact = dir / std::string(name);
    if (Accepts(exact, name, kind)) return exact.string();
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (SameNameIgnoringCase(entry, name) && Accepts(dir / entry, entry, kind)) {
            return (dir / entry).string();
        }
    }
    return std::nullopt;
}

}  // namespace orvane
