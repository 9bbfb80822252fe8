#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/commands/file_commands.h"
#include "app/commands/options_commands.h"
#include "app/commands/picture_commands.h"
#include "app/commands/player_commands.h"
#include "app/content_panes.h"
#include "app/demo_window.h"
#include "platform/registry.h"

namespace orvane {
namespace {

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
    std::string Stored(const char* name) { return ReadRegString(kHKeyCurrentUser, kKey, name); }

    testkit::ScopedEnvironment env;
    testkit::FakePlatformServices services;
    GameLocation location;
    std::unique_ptr<ViewerWindow> window;
};

TEST_F(WindowSettingsTest, StoredSettingsReachTheMarksTheFontAndTheView) {
    for (auto [name, value] : {std::pair{"FileMode", "False"},
                               {"AutoPlay", "True"},
                               {"AutoSize", "True"},
                               {"FontName", "DejaVu Sans"},
                               {"FontSize", "13.5"},
                               {"FontColor", "255"},
                               {"SaveAll", "00111"}}) {
        WriteRegString(kHKeyCurrentUser, kKey, name, value);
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
    EXPECT_EQ(window->panes()->textPane()->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(window->settings().saveAllChoices, "00111");
}

TEST_F(WindowSettingsTest, FirstExitStoresEveryValueAndTheNextStartTakesThemBack) {
    Start();
    window->menus().options->Item(OptionsCommands::kPlayStereoFiles)->trigger();  // not kept
    window->menus().options->Item(OptionsCommands::kAutoplay)->trigger();
    window->move(120, 90);
    window->resize(700, 500);
    window->Unload();
    for (const char* name :
         {"MainWindowState", "MainLeft", "MainTop", "MainWidth", "MainHeight", "Splitter",
          "FontName", "FontCharset", "FontSize", "FontWeigh", "FontItalic", "FontUnderline",
          "FontStrike", "FontColor", "AutoSize", "AutoPlay", "FileMode"}) {
        EXPECT_NE(Stored(name), "") << name;
    }
    EXPECT_EQ(Stored("MainWindowState"), "0");
    EXPECT_EQ(Stored("FontName"), "Courier New");
    EXPECT_EQ(Stored("AutoPlay"), "True");
    const QRect frame = window->frameGeometry();

    window.reset();
    Start();
    EXPECT_EQ(window->frameGeometry(), frame);
    EXPECT_TRUE(window->context().options().autoplay);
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
    EXPECT_EQ(Stored("MainLeft"), left);
    window.reset();
    Start();
    EXPECT_TRUE(window->isMaximized());
}

// A store that the program cannot read: said once at the start, and left as it is at the end.
TEST_F(WindowSettingsTest, AStoreThatCannotBeReadIsSaidOnceAndNotReplaced) {
    const std::string text = "not a registry file\n";
    std::filesystem::create_directories(std::filesystem::path(RegistryPath()).parent_path());
    std::ofstream(RegistryPath(), std::ios::binary) << text;
    Start();
    window->Unload();
    const auto lines = services.MessageLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(RegistryPath() + " cannot be read"), std::string::npos) << lines[0];
    std::ifstream in(RegistryPath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

}  // namespace
}  // namespace orvane
