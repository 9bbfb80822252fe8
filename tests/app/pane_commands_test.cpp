/*
 * Exercises the picture, status and player menus on the demo game's Intro archive. It covers
 * fitting, zooming, saving and copying a shown picture, copying the status text, and formatting a
 * sound's length. It also plays, saves and describes a sound through a player whose wave device is
 * a fake. The picture fixtures activate tree nodes so the panes hold real demo pictures. The
 * player fixture builds its own player, options and menu over a fake state the tests can read.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/commands/options_commands.h"
#include "app/commands/picture_commands.h"
#include "app/commands/player_commands.h"
#include "app/commands/status_commands.h"
#include "app/demo_window.h"
#include "app/menu_text.h"
#include "app/panes/content_panes.h"
#include "app/panes/picture_view.h"
#include "app/panes/picture_zoom.h"
#include "app/panes/status_area.h"
#include "extract/sound_conversion.h"
#include "platform/file_in_progress.h"
#include "player/fake_wave_audio.h"
#include "player/player_control.h"

namespace orvane {
namespace {

using apptest::Lines;

class PaneCommandsTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    // Expanding the archive first makes its member nodes available to Item and Show.
    PaneCommandsTest() { Expand("Intro\\Intro.xarc"); }
    void Show(const std::string& key) { window->activation().ActivateNode(&Item(key)); }
    PictureCommands& picture() { return *window->menus().picture; }
};

TEST_F(PaneCommandsTest, AutoSizeTogglesScaleToFitAndTheMarkAlsoOnDoubleClick) {
    Show("Intro\\Intro.xarc|scene.XMG");
    picture().Item(PictureCommands::kAutoSize)->trigger();
    EXPECT_TRUE(window->panes()->scaleToFit());
    EXPECT_TRUE(picture().Item(PictureCommands::kAutoSize)->isChecked());
    // Stretched to the pane, its proportions kept (the side across is rounded, not cut).
    const QSize fitted =
        window->panes()->picture().size().scaled(window->panes()->size(), Qt::KeepAspectRatio);
    EXPECT_NEAR(window->panes()->picturePane()->width(), fitted.width(), 1);
    EXPECT_NEAR(window->panes()->picturePane()->height(), fitted.height(), 1);
    // The double click undoes the menu's toggle and clears the mark as well.
    emit window->panes()->pictureDoubleClicked();
    EXPECT_FALSE(window->panes()->scaleToFit());
    EXPECT_FALSE(picture().Item(PictureCommands::kAutoSize)->isChecked());
}

TEST_F(PaneCommandsTest, PictureSaveAsProposesABmpNameAndWritesTheShownPicture) {
    const std::string target = env.currentFolder() + "out.bmp";
    services.AnswerSaveWith(target);
    Show("Intro\\Intro.xarc|scene.XMG");
    picture().Item(PictureCommands::kSaveAs)->trigger();
    // The extension of scene.XMG is replaced, giving scene.bmp. The save then writes the picture
    // the pane holds, checked by size and by one sample pixel.
    EXPECT_EQ(services.ProposedNames(), (Lines{"scene.bmp"}));
    QImage saved(QString::fromStdString(target), "BMP");
    EXPECT_EQ(saved.size(), window->panes()->picture().size());
    EXPECT_EQ(saved.pixel(3, 5), window->panes()->picture().pixel(3, 5));
}

TEST_F(PaneCommandsTest, PictureNameWithoutADotCannotBeSaved) {
    // The title "Title" has no dot, so no save request is made and the error message is the only
    // result.
    window->panes()->SetPicture(QImage(4, 4, QImage::Format_RGB32), "Title");
    picture().Item(PictureCommands::kSaveAs)->trigger();
    EXPECT_TRUE(services.saveRequests.empty());
    EXPECT_EQ(services.MessageLines(),
              (Lines{"Error: mnuPic: Invalid procedure call or argument (5)"}));
}

TEST_F(PaneCommandsTest, PictureCopyAndProperties) {
    Show("Intro\\Intro.xarc|title.xmg");
    picture().Item(PictureCommands::kCopy)->trigger();
    EXPECT_EQ(services.clipboardImage, window->panes()->picture());
    picture().Item(PictureCommands::kProperties)->trigger();
    const QImage& shown = window->panes()->picture();
    // The message names the picture with a .bmp extension and gives its width and height as shown.
    EXPECT_EQ(services.MessageLines(),
              (Lines{"Orvane Viewer: title.bmp\n   width: " + std::to_string(shown.width()) +
                     "\n   height: " + std::to_string(shown.height())}));
}

// The 16 x 16 gem of the wall textures, shown.
class PictureZoomTest : public PaneCommandsTest {
protected:
    // The order matters: the gem's node is looked up only after its set has been activated.
    PictureZoomTest() {
        Show("Intro\\Intro.xarc|walls.tm");  // lists the set's textures
        Show("Intro\\Intro.xarc|walls.tm|gem.bmp");
    }
    void Trigger(int item, int times = 1) {
        for (int i = 0; i < times; ++i) picture().Item(item)->trigger();
    }
    std::string ScaleShown() { return window->status()->pictureScale().toStdString(); }
};

TEST_F(PictureZoomTest, AtEightTimesEachPixelIsASharpSquare) {
    const QImage& gem = window->panes()->picture();
    ASSERT_EQ(gem.size(), QSize(16, 16));
    Trigger(PictureCommands::kZoomIn, 5);  // 2x, 3x, 4x, 6x, 8x
    EXPECT_EQ(ScaleShown(), "16 x 16 pixels, 800%");
    // At 8 times, the 16-pixel gem fills 128 pixels. Each shown pixel (x, y) must equal gem pixel
    // (x / 8, y / 8), so any blending between neighbours counts as wrong.
    QImage shown = window->panes()->picturePane()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(128, 128));
    int wrong = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            if (shown.pixel(x, y) != gem.pixel(x / 8, y / 8)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // One step down from 8 is 6, and Natural Size goes back to 100% from whatever the zoom was.
    Trigger(PictureCommands::kZoomOut);
    EXPECT_EQ(ScaleShown(), "16 x 16 pixels, 600%");
    Trigger(PictureCommands::kNaturalSize);
    EXPECT_EQ(window->panes()->picturePane()->size(), QSize(16, 16));
    EXPECT_EQ(ScaleShown(), "16 x 16 pixels, 100%");
}

TEST_F(PictureZoomTest, ZoomingAFittedPictureLeavesAutoSizeForTheStepBeyondTheFit) {
    Trigger(PictureCommands::kAutoSize);
    const double fit = window->panes()->PictureScale();
    ASSERT_GT(fit, 4);  // a 16-pixel gem in a pane far larger
    EXPECT_NE(ScaleShown().find("to fit"), std::string::npos) << ScaleShown();
    // Zoom In from a fitted scale goes to the step beyond the fit, and it turns Auto Size off in
    // both the option and the mark.
    Trigger(PictureCommands::kZoomIn);
    EXPECT_FALSE(window->context().options().autoSize);
    EXPECT_FALSE(picture().Item(PictureCommands::kAutoSize)->isChecked());
    EXPECT_DOUBLE_EQ(window->panes()->zoom(), zoom::Step(fit, 1));
}

TEST_F(PictureZoomTest, TheScaleShowsOnlyWhileAPictureDoes) {
    EXPECT_EQ(ScaleShown(), "16 x 16 pixels, 100%");
    Show("Intro\\Intro.xarc|unlisted.txt");
    // Showing a text instead of a picture clears the scale from the status area.
    EXPECT_EQ(ScaleShown(), "");
}

TEST_F(PaneCommandsTest, StatusCopyByMenuAndByDoubleClick) {
    Show("Intro\\Intro.xarc|unlisted.txt");
    const std::string shown = window->status()->text().toStdString();
    window->menus().status->Item(StatusCommands::kCopy)->trigger();
    EXPECT_EQ(services.clipboardText, shown);
    // Clearing between the two copies makes the second check prove that the double click copied,
    // not the menu.
    services.clipboardText.clear();
    emit window->status()->doubleClicked();
    EXPECT_EQ(services.clipboardText, shown);
}

TEST(SoundLength, SecondsBelowAMinuteMinutesAndSecondsAbove) {
    // Below a minute, milliseconds show as decimal seconds: 59500 gives 59.5. Above a minute,
    // seconds are rounded to whole ones, so 119600 gives 120 seconds, shown as 2 minutes 0
    // seconds.
    EXPECT_EQ(SoundLengthText("Theme.wav", 59500), "Theme.wav\n   length: 59.5 seconds");
    EXPECT_EQ(SoundLengthText("Theme.wav", 1234), "Theme.wav\n   length: 1.234 seconds");
    EXPECT_EQ(SoundLengthText("Theme.wav", 100000), "Theme.wav\n   length: 1 minutes 40 seconds");
    EXPECT_EQ(SoundLengthText("Theme.wav", 119600), "Theme.wav\n   length: 2 minutes 0 seconds");
}

// The player menu on a player whose device is a fake.
class PlayerCommandsTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    // Members initialise in declaration order. The state comes first, shared with the fake device,
    // and the player and options come before the menu that takes them. window, location and
    // services come from the base.
    PlayerCommandsTest()
        : state(std::make_shared<playertest::FakeWaveState>()),
          player(std::make_unique<playertest::FakeWaveAudio>(state)),
          options(window->context(), location, services),
          menu(window->context(), player, options, services) {
        // Save As copies this scratch file, and the tag is the name it proposes and that
        // Properties reports.
        testkit::WriteFile(SoundScratchPath(), "RIFF converted sound");
        player.SetFilename(SoundScratchPath());
        player.SetTag("Theme.wav");
    }
    std::shared_ptr<playertest::FakeWaveState> state;
    PlayerControl player;
    OptionsCommands options;
    PlayerCommands menu;
};

TEST_F(PlayerCommandsTest, FirstItemPlaysOrStopsAndSaysWhich) {
    // UpdatePlayCaption is called by hand before each caption check. The caption reads Play while
    // stopped and Stop while the fake state is playing.
    menu.UpdatePlayCaption();
    EXPECT_EQ(menu.Item(PlayerCommands::kPlayStop)->text(), "&Play");
    menu.Item(PlayerCommands::kPlayStop)->trigger();
    EXPECT_TRUE(state->playing);
    menu.UpdatePlayCaption();
    EXPECT_EQ(menu.Item(PlayerCommands::kPlayStop)->text(), "Sto&p");
    menu.Item(PlayerCommands::kPlayStop)->trigger();
    EXPECT_FALSE(state->playing);
}

TEST_F(PlayerCommandsTest, SaveAsCopiesTheConvertedSoundUnderTheChosenName) {
    const std::string target = env.currentFolder() + "theme.wav";
    testkit::WriteFile(target, "an older file");
    services.AnswerSaveWith(target);
    menu.Item(PlayerCommands::kSaveAs)->trigger();
    EXPECT_EQ(services.ProposedNames(), (Lines{"Theme.wav"}));
    EXPECT_EQ(std::filesystem::file_size(target), std::string("RIFF converted sound").size());
}

TEST_F(PlayerCommandsTest, SaveAsOfASoundStillBeingConvertedCopiesItWhole) {
    // The conversion has written the start of the file and goes on writing the rest.
    const std::string whole = "RIFF converted sound, all of it";
    // Begin announces the whole size, but only 10 bytes are written and advanced, so Save As finds
    // the sound incomplete.
    auto writing = FileInProgress::Begin(SoundScratchPath(), whole.size());
    testkit::WriteFile(SoundScratchPath(), whole.substr(0, 10));
    writing->Advance(10);
    std::atomic<bool> converted = false;
    std::stop_source saveReturned;
    std::thread conversion([&] {
        // The conversion goes on once Save As waits for it (the patience is only a deadline).
        EXPECT_TRUE(writing->AwaitDemand(std::chrono::minutes(1), saveReturned.get_token()))
            << "Save As did not wait";
        testkit::WriteFile(SoundScratchPath(), whole);
        writing->Advance(whole.size());
        converted = true;
        writing->End();
    });
    const std::string target = env.currentFolder() + "theme.wav";
    services.AnswerSaveWith(target);
    menu.Item(PlayerCommands::kSaveAs)->trigger();
    // The stop is requested only after Save As returns. This lets the thread's expectation tell a
    // Save As that waited for the sound from one that never asked for it.
    saveReturned.request_stop();
    EXPECT_TRUE(converted) << "Save As went on before the conversion ended";
    // The thread is joined after the check, so converted shows whether the thread finished before
    // Save As returned. The target must then hold every byte.
    conversion.join();
    EXPECT_EQ(std::filesystem::file_size(target), whole.size());
}

TEST_F(PlayerCommandsTest, PropertiesShowTheLength) {
    // The length is set on the fake state before the filename is given again; 100000 milliseconds
    // read as 1 minutes 40 seconds.
    state->length = 100000;
    player.SetFilename(SoundScratchPath());
    menu.Item(PlayerCommands::kProperties)->trigger();
    EXPECT_EQ(services.MessageLines(),
              (Lines{"Orvane Viewer: Theme.wav\n   length: 1 minutes 40 seconds"}));
}

}  // namespace
}  // namespace orvane
