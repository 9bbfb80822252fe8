/*
 * Tests how the viewer window reads its settings from the stored-string store at start and writes
 * them at Unload. The settings cover menu marks, font, view mode, Save All choices and window
 * bounds. Start builds a fresh window on the shared demo game, so reset followed by Start models a
 * restart that reads what the last Unload stored. Bounds are stored at fifteen units per pixel:
 * 4500 gives a 300-pixel width, and a window moved to 70,60 stores 1050 and 900.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/commands/file_commands.h"
#include "app/commands/options_commands.h"
#include "app/commands/picture_commands.h"
#include "app/commands/player_commands.h"
#include "app/demo_window.h"
#include "app/panes/content_panes.h"
#include "app/termination_signals.h"
#include "platform/registry.h"

namespace orvane {
namespace {

// The key under the current-user root where every setting is read and written.
constexpr const char* kKey = "Software\\Tamsor\\Orvane Viewer";

// A window started on a store that already holds settings.
class WindowSettingsTest : public ::testing::Test {
protected:
    void Start() {
        location.installFolder = apptest::SharedDemoGame().path();
        window = std::make_unique<ViewerWindow>(services, location);
        window->Load();
        window->show();
        window->browser().OpenGame();
    }
    // An empty result means the value has not been stored yet.
    std::string Stored(const char* name) { return ReadStoredString(kHKeyCurrentUser, kKey, name); }

    testkit::ScopedEnvironment env;
    testkit::FakePlatformServices services;
    GameLocation location;
    std::unique_ptr<ViewerWindow> window;
};

TEST_F(WindowSettingsTest, StoredSettingsReachTheMarksTheFontAndTheView) {
    // Values as the store holds them: "True"/"False" flags, a font size with a fraction, and a
    // colour number.
    for (auto [name, value] : {std::pair{"FileMode", "False"},
                               {"AutoPlay", "True"},
                               {"AutoSize", "True"},
                               {"FontName", "DejaVu Sans"},
                               {"FontSize", "13.5"},
                               {"FontColor", "255"},
                               {"SaveAll", "00111"}}) {
        // Written before Start so that the window reads them while loading.
        WriteStoredString(kHKeyCurrentUser, kKey, name, value);
    }
    Start();
    WindowMenus& m = window->menus();
    EXPECT_FALSE(m.file->Item(FileCommands::kFileMode)->isChecked());
    EXPECT_TRUE(m.file->Item(FileCommands::kScriptMode)->isChecked());
    EXPECT_FALSE(window->browser().fileMode());  // the game opened in script mode
    EXPECT_TRUE(m.options->Item(OptionsCommands::kAutoplay)->isChecked());
    EXPECT_TRUE(m.player->Item(PlayerCommands::kAutoPlay)->isChecked());
    EXPECT_TRUE(m.picture->Item(PictureCommands::kAutoSize)->isChecked());
    EXPECT_TRUE(window->panes()->scaleToFit());
    EXPECT_TRUE(m.options->Item(OptionsCommands::kPlayStereoFiles)->isChecked());
    EXPECT_EQ(window->panes()->textPane()->font().pointSizeF(), 13.5);
    // FontColor "255" gives pure red.
    EXPECT_EQ(window->panes()->textPane()->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(window->settings().saveAllChoices, "00111");
}

TEST_F(WindowSettingsTest, FirstExitStoresEveryValueAndTheNextStartTakesThemBack) {
    Start();
    window->menus().options->Item(OptionsCommands::kPlayStereoFiles)->trigger();  // not kept
    window->menus().options->Item(OptionsCommands::kAutoplay)->trigger();
    window->move(60, 50);
    window->resize(700, 500);
    window->Unload();
    // The first exit writes every listed value, including those never changed.
    for (const char* name :
         {"MainWindowState", "MainLeft", "MainTop", "MainWidth", "MainHeight", "Splitter",
          "FontName", "FontCharset", "FontSize", "FontWeigh", "FontItalic", "FontUnderline",
          "FontStrike", "FontColor", "AutoSize", "AutoPlay", "FileMode"}) {
        EXPECT_NE(Stored(name), "") << name;
    }
    // "0" marks a normal window, and a maximized one stores "2".
    EXPECT_EQ(Stored("MainWindowState"), "0");
    EXPECT_EQ(Stored("FontName"), "Courier New");
    EXPECT_EQ(Stored("AutoPlay"), "True");
    // Kept to compare with the window the restart builds from the stored bounds.
    const QRect frame = window->frameGeometry();

    window.reset();
    Start();
    EXPECT_EQ(window->frameGeometry(), frame);
    EXPECT_TRUE(window->context().options().autoplay);
    // The earlier toggle of Play Stereo Files was not stored, so it is on again.
    EXPECT_TRUE(window->context().options().playStereoFiles);
}

TEST_F(WindowSettingsTest, MaximizedExitKeepsTheBoundsAndStartsMaximized) {
    Start();
    window->move(50, 40);
    window->Unload();
    const std::string left = Stored("MainLeft");
    window.reset();
    Start();
    window->showMaximized();
    window->Unload();
    EXPECT_EQ(Stored("MainWindowState"), "2");
    // Exiting maximized keeps the normal bounds from before instead of the maximized ones.
    EXPECT_EQ(Stored("MainLeft"), left);
    window.reset();
    Start();
    EXPECT_TRUE(window->isMaximized());
}

// A store that the program cannot read: said once at the start, and left as it is at the end.
TEST_F(WindowSettingsTest, AStoreThatCannotBeReadIsSaidOnceAndNotReplaced) {
    const std::string text = "not a registry file\n";
    std::filesystem::create_directories(std::filesystem::path(RegistryPath()).parent_path());
    // Binary mode writes the text byte for byte, so the later comparison is exact.
    std::ofstream(RegistryPath(), std::ios::binary) << text;
    Start();
    window->Unload();
    const auto lines = services.MessageLines();
    ASSERT_EQ(lines.size(), 1u);
    // The one message names the store's path.
    EXPECT_NE(lines[0].find(RegistryPath() + " cannot be read"), std::string::npos) << lines[0];
    std::ifstream in(RegistryPath(), std::ios::binary);
    // The unreadable file is left exactly as it was, not overwritten at Unload.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

// With nothing stored the window opens centred, about two thirds of the screen, so that the tree
// and a picture fit; stored bounds always win.
TEST_F(WindowSettingsTest, TheFirstStartOpensCentredOnTwoThirdsOfTheScreen) {
    Start();
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    // Integer division, so an odd size rounds down.
    EXPECT_EQ(frame.size(), QSize(available.width() * 2 / 3, available.height() * 2 / 3));
    // Within one pixel, since halving an odd leftover rounds.
    EXPECT_LE(std::abs(frame.center().x() - available.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - available.center().y()), 1);

    WriteStoredString(kHKeyCurrentUser, kKey, "MainWidth", "4500");  // 300 pixels at 96 DPI
    window.reset();
    Start();
    // The stored width wins, while the height, which is not stored, stays at two thirds.
    EXPECT_EQ(window->frameGeometry().width(), 300);
    EXPECT_EQ(window->frameGeometry().height(), available.height() * 2 / 3);
}

// A place stored for a screen that is no longer there (or a larger one) is brought back onto
// the available screen, shrunk to it where it is larger.
TEST_F(WindowSettingsTest, AStoredPlaceOffTheScreenIsKeptOnIt) {
    for (auto [name, value] : {std::pair{"MainLeft", "90000"},
                               {"MainTop", "-3000"},
                               {"MainWidth", "6000"},
                               {"MainHeight", "900000"}}) {
        WriteStoredString(kHKeyCurrentUser, kKey, name, value);
    }
    Start();
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    // A width of 6000 gives 400 pixels and fits. The huge height is shrunk to the screen, the
    // far-right left edge is moved so the right edges meet, and the negative top is moved down to
    // the screen's top.
    EXPECT_EQ(frame.width(), 400);
    EXPECT_EQ(frame.height(), available.height());
    EXPECT_EQ(frame.right(), available.right());
    EXPECT_EQ(frame.top(), available.top());
}

// The desktop ends the program with a signal at logout: the window closes as "E&xit" closes it,
// and the settings are kept.
TEST_F(WindowSettingsTest, ATerminationSignalClosesTheWindowAndKeepsTheSettings) {
    Start();
    TerminationSignals endSignals;
    // The signal closes the window the same way E&xit does, so the settings are stored on close.
    QObject::connect(&endSignals, &TerminationSignals::received, window.get(), &QWidget::close);
    window->move(70, 60);
    ASSERT_EQ(Stored("MainLeft"), "");
    std::raise(SIGTERM);
    // Polls at most 100 times for 10 ms each, waiting for the signal to arrive and close the
    // window.
    for (int i = 0; i < 100 && !window->closed(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(window->closed());
    // 70 and 60 pixels stored at fifteen units each give 1050 and 900.
    EXPECT_EQ(Stored("MainLeft"), "1050");
    EXPECT_EQ(Stored("MainTop"), "900");
}

}  // namespace
}  // namespace orvane
