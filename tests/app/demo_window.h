#pragma once

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTreeView>
#include <memory>
#include <string>

#include "app/commands/file_commands.h"
#include "app/tree/entry_activation.h"
#include "app/viewer_window.h"
#include "testkit/demo_game.h"
#include "testkit/fake_platform.h"
#include "testkit/game_dir.h"
#include "testkit/scoped_env.h"

namespace orvane::apptest {

// The recording services, also keeping the picture put on the clipboard.
struct WindowServices : testkit::FakePlatformServices {
    void SetClipboardImage(const QImage& image) override {
        testkit::FakePlatformServices::SetClipboardImage(image);
        clipboardImage = image;
    }
    QImage clipboardImage;
};

// The demo game, written once for the whole test program: nothing writes into it.
inline const testkit::GameDir& SharedDemoGame() {
    static const testkit::GameDir game;
    static const bool written = (testkit::WriteDemoGame(game.path()), true);
    (void)written;
    return game;
}

// The main window, loaded and shown, with the demo game opened through the services fake.
struct DemoWindow {
    DemoWindow() {
        location.installFolder = game.path();
        window = std::make_unique<ViewerWindow>(services, location);
        window->Load();
        window->show();
        window->browser().OpenGame();
    }

    Node& Item(const std::string& key) { return window->tree().Item(key); }
    QModelIndex IndexOf(const std::string& key) { return window->tree().IndexOf(&Item(key)); }
    // Selects the node in the view, as the user's click does before it activates.
    void Select(const std::string& key) { window->treeView()->setCurrentIndex(IndexOf(key)); }
    void Expand(const std::string& key) { window->browser().NodeExpand(&Item(key)); }
    void ChooseViewMode(const char* entry) {
        for (QAction* action : window->menus().file->menu()->actions()) {
            if (action->text() == entry) action->trigger();
        }
    }

    testkit::ScopedEnvironment env;
    const testkit::GameDir& game = SharedDemoGame();
    WindowServices services;
    GameLocation location;
    std::unique_ptr<ViewerWindow> window;
};

}  // namespace orvane::apptest
