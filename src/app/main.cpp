// Orvane Viewer: looks into the data files of the game Orvane.
#include <QApplication>
#include <cstdio>

#include "app/command_line.h"
#include "app/startup.h"
#include "app/termination_signals.h"
#include "app/viewer_window.h"
#include "gamedata/game_files.h"
#include "gamedata/game_search.h"
#include "platform/file_types.h"
#include "platform/qt/qt_platform_services.h"

namespace {

void SetApplicationNames() {
    QCoreApplication::setApplicationName("Orvane Viewer");
    QCoreApplication::setApplicationVersion(ORVANE_VERSION);
}

// Prints what the arguments ask for instead of a window, if anything; the exit status or -1.
int AnswerWithoutWindow(const orvane::ViewerArguments& arguments) {
    if (arguments.run) return -1;
    std::fputs(arguments.message.c_str(), arguments.exitCode == 0 ? stdout : stderr);
    return arguments.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    // Help and the version are text: they work without a display too.
    if (orvane::AsksOnlyForText(argc, argv)) {
        QCoreApplication core(argc, argv);
        SetApplicationNames();
        return AnswerWithoutWindow(orvane::ParseViewerArguments(QCoreApplication::arguments()));
    }
    QApplication app(argc, argv);
    SetApplicationNames();
    QApplication::setDesktopFileName("orvane-viewer");

    // Qt has taken its own options (-style, -platform, ...) out of the arguments by now.
    const orvane::ViewerArguments arguments =
        orvane::ParseViewerArguments(QCoreApplication::arguments());
    if (int status = AnswerWithoutWindow(arguments); status >= 0) return status;

    orvane::QtPlatformServices services;
    orvane::GameLocation location;
    orvane::GameSearch search;
    search.gameFolder = arguments.gameFolder;
    if (!orvane::LocateGame(location, services, search)) return 0;
    orvane::RegisterVideoTypes();

    orvane::ViewerWindow window(services, location);
    services.SetOwner(&window);
    window.Load();
    // Ended by the desktop (logout, the session manager): closed as "E&xit" closes it.
    orvane::TerminationSignals endSignals;
    QObject::connect(&endSignals, &orvane::TerminationSignals::received, &window, &QWidget::close);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window] { window.SaveSettings(); });
    if (arguments.scriptMode) window.context().SetFileMode(false);
    window.show();
    window.repaint();
    window.browser().OpenGame();
    if (window.closed()) return 0;
    return app.exec();
}
