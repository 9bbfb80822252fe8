// orvane-screenshots DIR: writes pictures of the viewer's window in its main states into DIR, for
// people to look at (scripts/screenshots.sh builds and runs it). The window shows the demo game
// through the tests' services fake, offscreen unless QT_QPA_PLATFORM names another platform.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPalette>
#include <QStyleFactory>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include "app/demo_window.h"
#include "app/viewer_window.h"

namespace orvane {
namespace {

// Saves grabs of one window as DIR/NAME.png, printing each path written; remembers a failure.
class Shots {
public:
    explicit Shots(QString dir) : dir_(std::move(dir)) {}

    void Save(QWidget& window, const char* name) {
        const QString path = dir_ + "/" + name + ".png";
        if (window.grab().save(path)) {
            std::cout << path.toStdString() << "\n";
        } else {
            std::cerr << "orvane-screenshots: could not write " << path.toStdString() << "\n";
            failed_ = true;
        }
    }
    bool failed() const { return failed_; }

private:
    QString dir_;
    bool failed_ = false;
};

void MainStates(Shots& shots) {
    apptest::DemoWindow demo;
    ViewerWindow& window = *demo.window;
    window.resize(1000, 640);

    auto shot = [&](const char* name) {
        QApplication::processEvents();
        shots.Save(window, name);
    };
    auto click = [&](const std::string& key) {
        demo.Select(key);
        window.activation().ActivateNode(&demo.Item(key));
    };
    shot("01-top");
    window.context().Wait(true);
    window.context().SetProgress(40);
    shots.Save(window, "01-busy");  // no event-loop turn, as during a load
    window.context().Wait(false);
    demo.Expand("Intro\\Intro.xarc");
    click("Intro\\Intro.xarc|Intro.txt");
    shot("02-text");
    click("Intro\\Intro.xarc|title.xmg");
    shot("03-picture");
    window.resize(380, 240);  // a picture larger than the pane can be panned
    click("Intro\\Intro.xarc|scene.XMG");
    shot("03-picture-panned");
    window.resize(1000, 640);
    click("Intro\\Intro.xarc|walls.tm");
    shot("04-texture");
    demo.Expand("Static\\Static.xarc");
    click("Static\\Static.xarc|menu.isn");
    QElapsedTimer playing;  // let the slider move a little
    playing.start();
    while (playing.elapsed() < 700) QApplication::processEvents(QEventLoop::AllEvents, 50);
    shot("05-sound");
    demo.ChooseViewMode("Script Mode");
    demo.Expand("Intro\\Intro.xarc");
    click("Intro\\Intro.xarc|xrc#3");
    shot("06-record");
}

// The same window under a dark desktop palette: tree icons, player glyphs, etched edge.
void DarkPalette(Shots& shots) {
    QPalette dark(QColor("#31363b"), QColor("#2a2e32"));
    dark.setColor(QPalette::Base, QColor("#232629"));
    dark.setColor(QPalette::Text, QColor("#eff0f1"));
    dark.setColor(QPalette::WindowText, QColor("#eff0f1"));
    dark.setColor(QPalette::ButtonText, QColor("#eff0f1"));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor("#6e7175"));
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(dark);
    apptest::DemoWindow demo;
    ViewerWindow& window = *demo.window;
    window.resize(1000, 640);
    demo.Expand("Static\\Static.xarc");
    demo.Select("Static\\Static.xarc|menu.isn");
    window.activation().ActivateNode(&demo.Item("Static\\Static.xarc|menu.isn"));
    QApplication::processEvents();
    shots.Save(window, "07-dark");
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: orvane-screenshots DIR\n";
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Made absolute first: the demo window's environment changes the current folder.
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(dir)) {
        std::cerr << "orvane-screenshots: could not create " << dir.toStdString() << "\n";
        return 1;
    }
    orvane::Shots shots(dir);
    orvane::MainStates(shots);
    orvane::DarkPalette(shots);
    return shots.failed() ? 1 : 0;
}
