// Orvane Viewer: looks into the data files of the game Orvane.
#include <QApplication>

#include "app/startup.h"
#include "app/viewer_window.h"
#include "gamedata/global.h"
#include "platform/file_types.h"
#include "platform/qt/qt_platform_services.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane Viewer");
    QApplication::setDesktopFileName("orvane-viewer");

    orvane::QtPlatformServices services;
    orvane::GameLocation location;
    if (!orvane::LocateGame(location, services)) return 0;
    orvane::RegisterVideoTypes();

    orvane::ViewerWindow window(services, location);
    services.SetOwner(&window);
    window.Load();
    window.show();
    window.repaint();
    window.browser().OpenGame();
    if (window.closed()) return 0;
    return app.exec();
}
