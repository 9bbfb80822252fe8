// Orvane Viewer: looks into the data files of the game Orvane.
#include <QApplication>
#include <cstdio>

#include "app/command_line.h"
#include "app/startup.h"
#include "app/viewer_window.h"
#include "gamedata/game_search.h"
#include "gamedata/global.h"
#include "platform/file_types.h"
#include "platform/qt/qt_platform_services.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane Viewer");
    QApplication::setApplicationVersion(ORVANE_VERSION);
    QApplication::setDesktopFileName("orvane-viewer");

    // Qt has taken its own options (-style, -platform, ...) out of the arguments by now.
    const orvane::ViewerArguments arguments =
        orvane::ParseViewerArguments(QCoreApplication::arguments());
    if (!arguments.run) {
        std::fputs(arguments.message.c_str(), arguments.exitCode == 0 ? stdout : stderr);
        return arguments.exitCode;
    }

    orvane::QtPlatformServices services;
    orvane::GameLocation location;
    orvane::GameSearch search;
    search.gameFolder = arguments.gameFolder;
    if (!orvane::LocateGame(location, services, search)) return 0;
    orvane::RegisterVideoTypes();

    orvane::ViewerWindow window(services, location);
    services.SetOwner(&window);
    window.Load();
    if (arguments.scriptMode) window.SetFileModeChecked(false);
    window.show();
    window.repaint();
    window.browser().OpenGame();
    if (window.closed()) return 0;
    return app.exec();
}
