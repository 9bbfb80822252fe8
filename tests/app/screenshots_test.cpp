// Pictures of the window in its main states, for people to look at. Runs only when
// ORVANE_SCREENSHOT_DIR names a folder to write them into.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QStyleFactory>
#include <QTreeView>
#include <cstdlib>

#include "app/demo_window.h"
#include "app/viewer_window.h"

namespace orvane {
namespace {

TEST(Screenshots, MainStatesOfTheWindow) {
    const char* dir = std::getenv("ORVANE_SCREENSHOT_DIR");
    if (dir == nullptr) GTEST_SKIP() << "set ORVANE_SCREENSHOT_DIR to write screenshots";
    apptest::DemoWindow demo;
    ViewerWindow& window = *demo.window;
    window.resize(1000, 640);

    auto shot = [&](const char* name) {
        QApplication::processEvents();
        window.grab().save(QString(dir) + "/" + name + ".png");
    };
    auto click = [&](const std::string& key) {
        demo.Select(key);
        window.activation().NodeClick(&demo.Item(key));
    };
    shot("01-top");
    window.context().Wait(true);
    window.context().SetProgress(40);
    window.grab().save(QString(dir) + "/01-busy.png");  // no event-loop turn, as during a load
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
TEST(Screenshots, DarkPalette) {
    const char* dir = std::getenv("ORVANE_SCREENSHOT_DIR");
    if (dir == nullptr) GTEST_SKIP() << "set ORVANE_SCREENSHOT_DIR to write screenshots";
    QPalette dark(QColor("#31363b"), QColor("#2a2e32"));
    dark.setColor(QPalette::Base, QColor("#232629"));
    dark.setColor(QPalette::Text, QColor("#eff0f1"));
    dark.setColor(QPalette::WindowText, QColor("#eff0f1"));
    dark.setColor(QPalette::ButtonText, QColor("#eff0f1"));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor("#6e7175"));
    const QPalette old = QApplication::palette();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(dark);
    {
        apptest::DemoWindow demo;
        ViewerWindow& window = *demo.window;
        window.resize(1000, 640);
        demo.Expand("Static\\Static.xarc");
        demo.Select("Static\\Static.xarc|menu.isn");
        window.activation().NodeClick(&demo.Item("Static\\Static.xarc|menu.isn"));
        QApplication::processEvents();
        window.grab().save(QString(dir) + "/07-dark.png");
    }
    QApplication::setPalette(old);
}

}  // namespace
}  // namespace orvane
