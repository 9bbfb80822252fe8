#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTreeView>

#include "app/demo_window.h"
#include "app/panes/content_panes.h"
#include "app/panes/status_area.h"
#include "app/viewer_window.h"
#include "player/player_control.h"

namespace orvane {
namespace {

using Pane = ContentPanes::Pane;

// The window's handling of sounds on the demo game in file mode, where member sounds are
// captioned "<name>.wav" side by side.
class PlayerHandlersTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    PlayerHandlersTest() { Expand("Intro\\Intro.xarc"); }
    Node* Current() { return window->tree().NodeAt(window->treeView()->currentIndex()); }
};

struct AutoplayCase {
    const char* name;
    bool autoplay;
    int beeps;
    const char* current;  // the node selected afterwards
};

class StereoOffTest : public PlayerHandlersTest,
                      public ::testing::WithParamInterface<AutoplayCase> {};

// With stereo off, Duet and then Echo convert to nothing. Each failed sound beeps; with autoplay
// on the window moves on through Echo and stops there, as the sibling after it is no sound.
TEST_P(StereoOffTest, AStereoSoundBeepsAndAutoplayDecidesWhetherTheNextIsTried) {
    const AutoplayCase& c = GetParam();
    window->context().SetPlayStereoFiles(false);
    window->context().SetAutoplay(c.autoplay);
    Select("Intro\\Intro.xarc|duet.sn");
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc|duet.sn"));
    EXPECT_EQ(services.beeps, c.beeps);
    EXPECT_EQ(Current(), &Item(c.current));
    EXPECT_EQ(window->panes()->activePane(), Pane::None);
    EXPECT_TRUE(window->player()->Filename().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Autoplay, StereoOffTest,
    ::testing::Values(AutoplayCase{"Off", false, 1, "Intro\\Intro.xarc|duet.sn"},
                      AutoplayCase{"On", true, 2, "Intro\\Intro.xarc|echo.sn"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerHandlersTest, PreviousAndNextStepOnlyBetweenSounds) {
    window->context().SetPlayStereoFiles(false);
    Select("Intro\\Intro.xarc|duet.sn");
    window->activation().StepSound(false);
    EXPECT_EQ(Current(), &Item("Intro\\Intro.xarc|theme.isn"));
    window->activation().StepSound(false);  // the sibling before Theme is no sound: nothing happens
    EXPECT_EQ(Current(), &Item("Intro\\Intro.xarc|theme.isn"));
    Select("Intro\\Intro.xarc|echo.sn");
    window->activation().StepSound(true);
    EXPECT_EQ(Current(), &Item("Intro\\Intro.xarc|echo.sn"));
}

// In script mode a sound's caption is its record's name ("Theme", "Duet"): its key says what it is.
TEST_F(PlayerHandlersTest, InScriptModePreviousAndNextStepBetweenSoundsToo) {
    ChooseViewMode("Script Mode");
    Expand("Intro\\Intro.xarc");
    window->context().SetPlayStereoFiles(false);
    Select("Intro\\Intro.xarc|theme.isn");
    window->activation().StepSound(true);
    EXPECT_EQ(Current(), &Item("Intro\\Intro.xarc|duet.sn"));
    Select("Intro\\Intro.xarc|echo.sn");
    window->activation().StepSound(true);  // "Narration", a text, follows: nothing happens
    EXPECT_EQ(Current(), &Item("Intro\\Intro.xarc|echo.sn"));
    Select("Intro\\Intro.xarc|theme.isn");
    window->activation().StepSound(false);  // the grey loose sound "Gone" is a sound too
    EXPECT_EQ(Current(), &Item("Intro\\xarc\\gone.iss"));
}

TEST_F(PlayerHandlersTest, DoubleClicksToggleScaleToFitAndCopyTheStatus) {
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc|unlisted.txt"));
    emit window->status()->doubleClicked();
    EXPECT_EQ(services.clipboardText, window->status()->text().toStdString());
    EXPECT_NE(services.clipboardText.find("(Intro\\Intro.xarc|unlisted.txt)"), std::string::npos);

    EXPECT_FALSE(window->panes()->scaleToFit());
    emit window->panes()->pictureDoubleClicked();
    EXPECT_TRUE(window->panes()->scaleToFit());
}

}  // namespace
}  // namespace orvane
