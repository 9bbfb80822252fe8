#include "app/desktop_open.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/file_match.h"
#include "platform/platform_services.h"

namespace orvane {

namespace {
// Above this the shell call handed the target over.
constexpr int kHandedOver = 32;
}  // namespace

QString OpenOnDesktop(PlatformServices& services, const DesktopTarget& target) {
    const QString path = QString::fromStdString(target.path);
    if (!FileExists(target.path)) return "Not there: " + path;
    if (!services.HasDesktopApplication(target.mimeType)) {
        return QString("No application is set up for %1 (%2)").arg(target.typeName, path);
    }
    if (ShellOpen(services, target.path) <= kHandedOver) {
        return "The desktop could not open " + path;
    }
    return {};
}

int ShellOpen(PlatformServices& services, std::string_view path) {
    if (!FileExists(path)) return 0;
    std::string local(path);
    std::replace(local.begin(), local.end(), '\\', '/');
    if (local.back() != '/') {
        local = FindFile(path).value_or(local);
    } else if (auto folder = FindFolderOf(path)) {
        local = *folder + "/";  // the folder as it is spelled on disk
    }
    // The desktop is handed absolute paths: a game in the current folder gives relative ones.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(local, ec);
    if (!ec) local = absolute.lexically_normal().string();
    return services.OpenWithDesktop(local) ? 42 : 2;
}

}  // namespace orvane
