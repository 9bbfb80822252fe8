#include "platform/file_types.h"

#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/mime_package.h"
#include "platform/registry.h"

namespace orvane {

namespace {

std::string DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] != '\0') return data;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share";
}

// Failures are left behind in the streams' states and the error code: a folder that cannot be
// made or a file that cannot be written leaves the desktop without the types, which is all they
// cost.
void InstallMimePackage() {
    namespace fs = std::filesystem;
    fs::path mime = fs::path(DataHome()) / "mime";
    fs::path package = mime / "packages" / "orvane-viewer-videos.xml";
    std::ifstream existing(package);
    std::stringstream current;
    current << existing.rdbuf();
    if (current.str() == kMimePackage) return;  // already registered: nothing to rebuild
    std::error_code ec;
    fs::create_directories(package.parent_path(), ec);
    std::ofstream(package) << kMimePackage;
    QString updater = QStandardPaths::findExecutable("update-mime-database");
    if (!updater.isEmpty()) {
        QProcess::execute(updater, {QString::fromStdString(mime.string())});
    }
}

constexpr VideoType kVideoTypes[] = {
    {"bbb", "video/vnd.radgamettools.bink", "Bink videos"},
    {"sss", "video/vnd.radgamettools.smacker", "Smacker videos"},
};
constexpr int kQueryMilliseconds = 3000;

// The desktop file of the type's default application; "" when there is none or the query
// fails or hangs.
QString DefaultApplication(const QString& xdgMime, const std::string& mimeType) {
    QProcess process;
    process.start(xdgMime, {"query", "default", QString::fromStdString(mimeType)});
    if (!process.waitForFinished(kQueryMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput().trimmed());
}

}  // namespace

const VideoType* VideoTypeFor(std::string_view extension) {
    for (const VideoType& type : kVideoTypes) {
        if (extension == type.extension) return &type;
    }
    return nullptr;
}

bool DesktopHasVideoPlayer() {
    QString query = QStandardPaths::findExecutable("xdg-mime");
    if (query.isEmpty()) return false;
    for (const VideoType& type : kVideoTypes) {
        if (!DefaultApplication(query, type.mimeType).isEmpty()) return true;
    }
    return false;
}

bool DesktopHasApplicationFor(const std::string& mimeType) {
    QString query = QStandardPaths::findExecutable("xdg-mime");
    return query.isEmpty() || !DefaultApplication(query, mimeType).isEmpty();
}

void RegisterVideoTypes() {
    WriteStoredString(kHKeyClassesRoot, ".bbb", "", "Bink.Document");
    WriteStoredString(kHKeyClassesRoot, ".sss", "", "Smacker.Document");
    InstallMimePackage();
}

}  // namespace orvane
