#include "app/desktop_open.h"

#include "gamedata/global.h"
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

}  // namespace orvane
