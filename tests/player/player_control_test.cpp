// The player strip's behaviour, driven through a fake wave-audio device.
#include "player/player_control.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "player/fake_wave_audio.h"

namespace orvane {
namespace {

using playertest::FakeWaveAudio;
using playertest::FakeWaveState;
using Calls = std::vector<std::string>;

// Lets a test run one poll of the timer at a moment of its choosing.
class PollableControl : public PlayerControl {
public:
    using PlayerControl::OnTimer;
    using PlayerControl::PlayerControl;
};

// Each test gets a fresh control over a fake device. The fake's shared state records every call as
// a string, and it supplies the results and position that the control reads back.
class PlayerControlTest : public testing::Test {
protected:
    // device_ is declared before control_, so it is initialized first and can be handed to the
    // fake. The fixture keeps its own pointer, so the test can steer and inspect the device after
    // the control owns it.
    PlayerControlTest()
        : control_(std::make_unique<PollableControl>(std::make_unique<FakeWaveAudio>(device_))) {
        // Shown so that visibility, geometry and mouse events on the children work as they do on
        // screen; the visibility checks below need this.
        control_->show();
    }

    PollableControl& control() { return *control_; }
    // Children are found by object name. cButton0 is play/stop, cButton1 raises PrevClick and
    // cButton2 raises NextClick, as the click tests below show.
    QToolButton* Button(int index) {
        return control_->findChild<QToolButton*>(QStringLiteral("cButton%1").arg(index));
    }
    QSlider* Slider() { return control_->findChild<QSlider*>(QStringLiteral("Slider")); }
    QTimer* Timer() { return control_->findChild<QTimer*>(QStringLiteral("Timer")); }
    QLabel* Time() { return control_->findChild<QLabel*>(QStringLiteral("Time")); }
    // What the play/stop button offers: "Play" or "Stop".
    std::string Toggle() { return Button(0)->accessibleName().toStdString(); }
    // Returns the calls recorded since the last take and empties the list, so each expectation
    // sees only what the steps since then caused.
    Calls TakeCalls() { return std::exchange(device_->calls, {}); }

    // A file loaded and playing, its calls forgotten.
    void LoadAndPlay(const std::string& path = "a.wav") {
        control_->SetFilename(path);
        control_->Play();
        // Drops the Open and Play calls, so the test's first TakeCalls starts clean.
        TakeCalls();
    }
    // The sound has reached this point and the timer looks at it.
    void PollAt(std::int32_t position) {
        // Setting the position before OnTimer stands for the sound advancing. The poll then moves
        // the slider and the label, and reacts when the end is reached.
        device_->position = position;
        control_->OnTimer();
    }

    std::shared_ptr<FakeWaveState> device_ = std::make_shared<FakeWaveState>();
    std::unique_ptr<PollableControl> control_;
};

TEST_F(PlayerControlTest, LoadingAFileEnablesTheStripAndSpansTheSliderOverTheLength) {
    device_->length = 4321;
    control().SetFilename("/tmp/IssOut.wav");
    // Loading opens the device with the exact path and makes no other call. The slider's maximum
    // follows the device length, 4321 here.
    EXPECT_EQ(TakeCalls(), Calls{"Open /tmp/IssOut.wav"});
    EXPECT_EQ(control().Filename(), "/tmp/IssOut.wav");
    EXPECT_EQ(control().Length(), "4321");
    EXPECT_EQ(Slider()->maximum(), 4321);
    EXPECT_EQ(Slider()->value(), 0);
    EXPECT_TRUE(control().Enabled());
    EXPECT_EQ(control().Mode(), kModeStopped);
}

TEST_F(PlayerControlTest, AFailedOpenLeavesFilenameEmpty) {
    // With nothing loaded before, a failed open has nothing to tear down, so the strip stays
    // enabled.
    device_->openResult = kWaveBadFormat;
    control().SetFilename("bad.wav");
    EXPECT_EQ(control().Filename(), "");
    EXPECT_TRUE(control().Enabled()) << "nothing was loaded before, so nothing was disabled";

    device_->openResult = kWaveOk;
    LoadAndPlay("good.wav");
    // A failed open over a loaded file closes the old file first. It then resets everything: no
    // filename, strip disabled, Play offered, timer off and length zero.
    device_->openResult = kWaveUnreadable;
    control().SetFilename("bad.wav");
    EXPECT_EQ(TakeCalls(), (Calls{"Close", "Open bad.wav"}));
    EXPECT_EQ(control().Filename(), "");
    EXPECT_FALSE(control().Enabled());
    EXPECT_EQ(Toggle(), "Play");
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(control().Length(), "0");
}

TEST_F(PlayerControlTest, EnabledChangesOnlyWhileAFileIsLoaded) {
    // SetEnabled is ignored while no file is loaded; it only takes effect between a successful
    // load and the release.
    control().SetEnabled(false);
    EXPECT_TRUE(control().Enabled()) << "no file loaded";

    control().SetFilename("a.wav");
    control().SetEnabled(false);
    EXPECT_FALSE(control().Enabled());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Button(i)->isEnabled()) << i;
    EXPECT_FALSE(Slider()->isEnabled());

    control().SetFilename("");  // releasing the file leaves the strip disabled
    // Enabling is still ignored without a file, so the disabled state from before the release
    // remains.
    control().SetEnabled(true);
    EXPECT_FALSE(control().Enabled()) << "no file loaded";
}

TEST_F(PlayerControlTest, ThePlayStopButtonTogglesPlayingWithItsGlyph) {
    control().SetFilename("a.wav");
    TakeCalls();
    QSignalSpy played(&control(), &PlayerControl::PlayClick);
    QSignalSpy stopped(&control(), &PlayerControl::StopClick);
    // The icon's cache key identifies the glyph. The key changing and then coming back shows the
    // button swapping to the stop glyph and back.
    const qint64 playGlyph = Button(0)->icon().cacheKey();

    QTest::mouseClick(Button(0), Qt::LeftButton);
    EXPECT_EQ(TakeCalls(), Calls{"Play"});
    EXPECT_EQ(control().Mode(), kModePlaying);
    EXPECT_EQ(Toggle(), "Stop");
    EXPECT_NE(Button(0)->icon().cacheKey(), playGlyph);
    EXPECT_TRUE(Timer()->isActive());
    // One click both plays the device and raises PlayClick; the second click stops it and raises
    // StopClick.
    EXPECT_EQ(played.count(), 1);

    QTest::mouseClick(Button(0), Qt::LeftButton);
    EXPECT_EQ(TakeCalls(), Calls{"Stop"});
    EXPECT_EQ(control().Mode(), kModeStopped);
    EXPECT_EQ(Toggle(), "Play");
    EXPECT_EQ(Button(0)->icon().cacheKey(), playGlyph);
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(stopped.count(), 1);
}

TEST_F(PlayerControlTest, APlayOrStopTheDeviceRefusesChangesNothing) {
    control().SetFilename("a.wav");
    // A device error on Play leaves the button offering Play and the timer off. An error on Stop
    // leaves the strip playing with the timer running.
    device_->playResult = kWaveNoOutput;
    control().Play();
    EXPECT_EQ(Toggle(), "Play");
    EXPECT_FALSE(Timer()->isActive());

    device_->playResult = kWaveOk;
    control().Play();
    device_->stopResult = kWaveNoOutput;
    control().Stop();
    EXPECT_EQ(Toggle(), "Stop");
    EXPECT_TRUE(Timer()->isActive());
}

TEST_F(PlayerControlTest, TheEndRewindsTheDeviceButLeavesTheSliderAtTheEnd) {
    LoadAndPlay();
    QSignalSpy ended(&control(), &PlayerControl::EndofFile);
    // A poll short of the end only moves the slider. The poll at 5000 finds the end: it raises
    // EndofFile once, rewinds the device with SeekToStart, stops the timer and leaves the slider
    // where it was.
    PollAt(2000);
    EXPECT_EQ(Slider()->value(), 2000);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(Timer()->isActive());

    PollAt(5000);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(TakeCalls(), Calls{"SeekToStart"});
    EXPECT_EQ(Slider()->value(), 5000);
    EXPECT_EQ(Toggle(), "Play");
    EXPECT_FALSE(Timer()->isActive());

    // Play again: the slider shows the end, so the device plays from the start it was sent to.
    control().Play();
    EXPECT_EQ(TakeCalls(), Calls{"Play"});
    // Position 0 shows that Play sent no Seek, even though the slider still reads 5000.
    EXPECT_EQ(device_->position, 0);
}

// One way of leaving the device and the slider before Play is pressed, and the calls Play must
// then make.
struct StartCase {
    const char* what;
    std::int32_t stoppedAt;      // where the device stopped; -1 when never played
    std::int32_t sliderMovedTo;  // -1 when the user left the slider alone
    Calls expected;
};

// Play sends a Seek only when the user moved the slider. In the last case the poll left the slider
// at 1900 and the device stopped at 1950, yet Play sends no Seek.
TEST_F(PlayerControlTest, PlayStartsWhereTheUserLeftTheSlider) {
    const StartCase cases[] = {
        {"slider untouched", -1, -1, {"Play"}},
        {"slider moved while stopped", -1, 1500, {"Seek 1500", "Play"}},
        {"slider moved back to the start", 2000, 0, {"Seek 0", "Play"}},
        // The last poll showed 1900; the slider is brought to the stopping point, so resuming
        // does not jump back to the stale value.
        {"stopped between two polls", 1950, -1, {"Play"}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        control().SetFilename("a.wav");
        // Plays, polls at 1900 so the slider shows 1900, then stops with the device at stoppedAt.
        if (c.stoppedAt >= 0) {
            control().Play();
            PollAt(1900);
            device_->position = c.stoppedAt;
            control().Stop();
        }
        // setValue stands for the user moving the slider, without mouse events.
        if (c.sliderMovedTo >= 0) Slider()->setValue(c.sliderMovedTo);
        TakeCalls();
        control().Play();
        EXPECT_EQ(TakeCalls(), c.expected);
        // Releasing the file gives the next case a fresh load and clears the slider state left by
        // this one.
        control().SetFilename("");
    }
}

TEST_F(PlayerControlTest, DraggingTheSliderPausesAndResumesFromTheDropPoint) {
    LoadAndPlay();
    PollAt(1000);
    // A point a fifth of the way along the slider, so that press and release land on its groove.
    const QPoint grip(Slider()->width() / 5, Slider()->height() / 2);

    // Pressing while playing stops the device at once, so the sound does not run on while the user
    // drags.
    QTest::mousePress(Slider(), Qt::LeftButton, {}, grip);
    EXPECT_EQ(TakeCalls(), Calls{"Stop"});
    EXPECT_EQ(Toggle(), "Play");
    EXPECT_FALSE(Timer()->isActive());

    Slider()->setValue(3000);  // where the drag ends
    // The release seeks to the slider's value and resumes, so playing goes on from the drop point.
    QTest::mouseRelease(Slider(), Qt::LeftButton, {}, grip);
    EXPECT_EQ(TakeCalls(), (Calls{"Seek 3000", "Play"}));
    EXPECT_EQ(device_->position, 3000);
    EXPECT_EQ(Toggle(), "Stop");
    EXPECT_TRUE(Timer()->isActive());

    // The same drag while stopped only moves the slider.
    control().Stop();
    TakeCalls();
    QTest::mousePress(Slider(), Qt::LeftButton, {}, grip);
    QTest::mouseRelease(Slider(), Qt::LeftButton, {}, grip);
    // While stopped, press and release send the device nothing. Play picks up the slider position
    // later.
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(Toggle(), "Play");
}

TEST_F(PlayerControlTest, WritingTheSameFilenameAgainReopensAndRewinds) {
    LoadAndPlay("a.wav");
    PollAt(2500);
    // Setting the current filename again is not skipped. It closes and reopens the file, puts the
    // slider back to 0 and leaves the strip stopped but enabled.
    control().SetFilename("a.wav");
    EXPECT_EQ(TakeCalls(), (Calls{"Close", "Open a.wav"}));
    EXPECT_EQ(Slider()->value(), 0);
    EXPECT_EQ(Toggle(), "Play");
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_TRUE(control().Enabled());
}

TEST_F(PlayerControlTest, WritingThePositionMovesTheSliderAndKeepsASoundPlaying) {
    LoadAndPlay();
    // While playing, SetPosition seeks and plays again. While stopped, position 0 goes out as
    // SeekToStart and the mode stays stopped.
    control().SetPosition(3000);
    EXPECT_EQ(TakeCalls(), (Calls{"Seek 3000", "Play"}));
    EXPECT_EQ(Slider()->value(), 3000);
    EXPECT_EQ(control().Mode(), kModePlaying);

    control().Stop();
    control().SetPosition(0);
    EXPECT_EQ(TakeCalls(), (Calls{"Stop", "SeekToStart"}));
    EXPECT_EQ(control().Position(), 0);
    EXPECT_EQ(control().Mode(), kModeStopped);
}

TEST_F(PlayerControlTest, PreviousAndNextRaiseTheirEvents) {
    QSignalSpy previous(&control(), &PlayerControl::PrevClick);
    QSignalSpy next(&control(), &PlayerControl::NextClick);
    // Previous and next only raise signals; the device gets no calls at all.
    QTest::mouseClick(Button(1), Qt::LeftButton);
    QTest::mouseClick(Button(2), Qt::LeftButton);
    QTest::mouseClick(Button(2), Qt::LeftButton);
    EXPECT_EQ(previous.count(), 1);
    EXPECT_EQ(next.count(), 2);
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(PlayerControlTest, MouseButtonsOverTheChildrenAreReportedInTheControlsCoordinates) {
    QSignalSpy down(&control(), &PlayerControl::MouseDown);
    QSignalSpy up(&control(), &PlayerControl::MouseUp);
    QSignalSpy clicked(&control(), &PlayerControl::Click);
    // The point is given in each child's own coordinates. The signals shift x by the child's x and
    // leave y as it is, since all the children sit at the top edge.
    const QPoint at(3, 4);
    std::vector<QWidget*> children = {Button(0), Button(1), Button(2), Slider()};
    for (QWidget* child : children) {
        SCOPED_TRACE(child->objectName().toStdString());
        down.clear();
        up.clear();
        QTest::mousePress(child, Qt::RightButton, Qt::ShiftModifier, at);
        QTest::mouseRelease(child, Qt::RightButton, Qt::ShiftModifier, at);
        ASSERT_EQ(down.count(), 1);
        ASSERT_EQ(up.count(), 1);
        // Each signal carries the button, the modifiers, x and y, in that order.
        for (const auto& args : {down.at(0), up.at(0)}) {
            EXPECT_EQ(args.at(0).value<Qt::MouseButton>(), Qt::RightButton);
            EXPECT_EQ(args.at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
            EXPECT_EQ(args.at(2).toInt(), child->x() + at.x());
            EXPECT_EQ(args.at(3).toInt(), at.y());
        }
    }
    EXPECT_EQ(clicked.count(), 0) << "a click on a child is not a click on the control";
    // Guards the offset check: if the slider sat at x 0, the shift would go untested for it.
    EXPECT_GT(children.back()->x(), 0) << "the slider is right of the buttons";
}

TEST_F(PlayerControlTest, ClicksOnTheControlItselfAreRaised) {
    control().resize(400, control().height() + 10);  // room below the children
    // Three pixels above the bottom edge lies below the children, so the press reaches the control
    // itself.
    const QPoint free(10, control().height() - 3);
    QSignalSpy down(&control(), &PlayerControl::MouseDown);
    QSignalSpy up(&control(), &PlayerControl::MouseUp);
    QSignalSpy clicked(&control(), &PlayerControl::Click);
    QSignalSpy doubleClicked(&control(), &PlayerControl::DblClick);
    QTest::mouseClick(&control(), Qt::LeftButton, {}, free);
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(up.at(0).at(2).toInt(), free.x());
    EXPECT_EQ(up.at(0).at(3).toInt(), free.y());
    // A double click is raised as DblClick once, apart from the single-click signals counted
    // above.
    QTest::mouseDClick(&control(), Qt::LeftButton, {}, free);
    EXPECT_EQ(doubleClicked.count(), 1);
}

TEST_F(PlayerControlTest, DestroyingTheControlReleasesItsFile) {
    LoadAndPlay();
    // Destroying the control closes the device. device_ outlives the control, so the recorded
    // calls and the open flag can still be read.
    control_.reset();
    EXPECT_EQ(TakeCalls(), Calls{"Close"});
    EXPECT_FALSE(device_->open);
}

TEST_F(PlayerControlTest, TheTimePlayedAndInAllShowsRightOfTheSliderWhileAFileIsLoaded) {
    const int side = 24;
    // A height of 24 is the strip's button side at 96 DPI, as the layout test below shows.
    control().resize(400, side);
    // The time label stays hidden until a file is loaded.
    EXPECT_FALSE(Time()->isVisible());
    device_->length = 12500;
    LoadAndPlay();
    ASSERT_TRUE(Time()->isVisible());
    // The label is filled in on load, before any poll; 12500 ms shows as 0:12.
    EXPECT_EQ(Time()->text(), "0:00 / 0:12");
    PollAt(3400);
    EXPECT_EQ(Time()->text(), "0:03 / 0:12");
    // Side by side, the slider ends where the time begins, which ends at the strip's edge.
    EXPECT_EQ(Slider()->geometry().right() + 1, Time()->geometry().left());
    EXPECT_EQ(Time()->geometry().right() + 1, 400);
    // The label is at least as wide as its text needs, and the slider takes the rest of the width.
    EXPECT_GE(Time()->width(), Time()->sizeHint().width());
    PollAt(12500);
    EXPECT_EQ(Time()->text(), "0:12 / 0:12");  // the end stays shown until the next play

    control().SetFilename("");
    EXPECT_FALSE(Time()->isVisible());
    // Once hidden, the label takes no room: the slider again reaches the right edge, starting 72
    // pixels in and 328 wide.
    EXPECT_EQ(Slider()->geometry(), QRect(3 * side, 0, 400 - 3 * side, side));
}

TEST_F(PlayerControlTest, TheStripIsLaidOutInTwips) {
    // 360 twips are a quarter inch: 24 pixels on the 96 DPI offscreen screen.
    ASSERT_EQ(control().logicalDpiX(), 96);
    const int side = 24;
    control().resize(400, side);
    for (int i = 0; i < 3; ++i) {
        // The buttons are squares as tall as the strip, side by side from the left, so button i
        // sits at x = 24 * i.
        EXPECT_EQ(Button(i)->geometry(), QRect(i * side, 0, side, side)) << i;
        EXPECT_FALSE(Button(i)->icon().isNull()) << i;
    }
    EXPECT_EQ(Slider()->geometry(), QRect(3 * side, 0, 400 - 3 * side, side));

    // At 67 pixels wide the slider keeps its geometry from before, 72, 0, 328, 24, instead of
    // being squeezed.
    control().resize(3 * side - 5, side);  // narrower than the buttons: the slider stays
    EXPECT_EQ(Slider()->geometry(), QRect(3 * side, 0, 400 - 3 * side, side));
}

}  // namespace
}  // namespace orvane
