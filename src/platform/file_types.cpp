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

constexpr const char* kVideoTypes[] = {"video/vnd.radgamettools.bink",
                                       "video/vnd.radgamettools.smacker"};
constexpr int kQueryMilliseconds = 3000;

}  // namespace

bool DesktopHasVideoPlayer() {
    QString query = QStandardPaths::findExecutable("xdg-mime");
    if (query.isEmpty()) return false;
    for (const char* type : kVideoTypes) {
        QProcess process;
        process.start(query, {"query", "default", type});
        if (!process.waitForFinished(kQueryMilliseconds)) {
            process.kill();
            process.waitForFinished();
            continue;
        }
        if (!process.readAllStandardOutput().trimmed().isEmpty()) return true;
    }
    return false;
}

void RegisterVideoTypes() {
    WriteRegString(kHKeyClassesRoot, ".bbb", "", "Bink.Document");
    WriteRegString(kHKeyClassesRoot, ".sss", "", "Smacker.Document");
    try {
        InstallMimePackage();
    } catch (...) {
    }
}

}  // namespace orvane
