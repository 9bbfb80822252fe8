// Pictures of the window in its main states, for people to look at. Runs only when
// ORVANE_SCREENSHOT_DIR names a folder to write them into.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>
#include <cstdlib>

#include "app/viewer_window.h"
#include "testkit/demo_game.h"
#include "testkit/fake_platform.h"
#include "testkit/game_dir.h"
#include "testkit/scoped_env.h"

namespace orvane {
namespace {

TEST(Screenshots, MainStatesOfTheWindow) {
    const char* dir = std::getenv("ORVANE_SCREENSHOT_DIR");
    if (dir == nullptr) GTEST_SKIP() << "set ORVANE_SCREENSHOT_DIR to write screenshots";
    testkit::ScopedEnvironment env;
    testkit::GameDir game;
    testkit::WriteDemoGame(game.path());
    testkit::FakePlatformServices services;
    GameLocation location;
    location.installFolder = game.path();
    ViewerWindow window(services, location);
    window.Load();
    window.resize(1000, 640);
    window.show();
    window.browser().OpenGame();

    auto shot = [&](const char* name) {
        QApplication::processEvents();
        window.grab().save(QString(dir) + "/" + name + ".png");
    };
    auto click = [&](const std::string& key) {
        Node& node = window.tree().Item(key);
        window.treeView()->setCurrentIndex(window.tree().IndexOf(&node));
        window.NodeClick(&node);
    };
    shot("01-top");
    window.Wait(true);
    window.SetProgress(40);
    window.grab().save(QString(dir) + "/01-busy.png");  // no event-loop turn, as during a load
    window.Wait(false);
    window.browser().NodeExpand(&window.tree().Item("Intro\\Intro.xarc"));
    click("Intro\\Intro.xarc|Intro.txt");
    shot("02-text");
    click("Intro\\Intro.xarc|title.xmg");
    shot("03-picture");
    click("Intro\\Intro.xarc|walls.tm");
    shot("04-texture");
    window.browser().NodeExpand(&window.tree().Item("Static\\Static.xarc"));
    click("Static\\Static.xarc|menu.isn");
    QElapsedTimer playing;  // let the slider move a little
    playing.start();
    while (playing.elapsed() < 700) QApplication::processEvents(QEventLoop::AllEvents, 50);
    shot("05-sound");
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == "Script Mode") action->trigger();
    }
    window.browser().NodeExpand(&window.tree().Item("Intro\\Intro.xarc"));
    click("Intro\\Intro.xarc|xrc#3");
    shot("06-record");
}

}  // namespace
}  // namespace orvane
