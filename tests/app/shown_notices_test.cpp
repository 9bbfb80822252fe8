// What the window does with what an operation tells it: each notice as its box, and a long
// conversion's progress as a repaint now and then.
#include "app/shown_notices.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/demo_window.h"
#include "app/menu_text.h"

namespace orvane {
namespace {

using apptest::Lines;

TEST(NoticeBoxes, ShowsEachNoticeAsItsBoxInOrderOnceTheWindowHasDrawn) {
    testkit::FakePlatformServices services;
    NoticeBoxes(services).TellAll(
        {{"invalid .tm file", "CnvtTm", false}, {"Gone (53)", "Error: SaveFile", true}});
    EXPECT_EQ(services.MessageLines(),
              (Lines{"CnvtTm: invalid .tm file", "Error: SaveFile: Gone (53)"}));
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(services.messages[1].icon, MessageIcon::Critical);
    EXPECT_EQ(services.pendingEventRuns, 2);
}

// A stereo sound saved from the window converts on the window's thread: the windows repaint
// meanwhile, and no input is let in.
class ConversionProgressTest : public ::testing::Test, protected apptest::DemoWindow {};

TEST_F(ConversionProgressTest, AStereoSaveLetsTheWindowsRepaintButTakesNoInput) {
    Expand("Intro\\Intro.xarc");
    services.AnswerSaveWith(env.currentFolder() + "duet.wav");
    Select("Intro\\Intro.xarc|duet.sn");
    const int pendingBefore = services.pendingEventRuns;
    window->menus().file->Item(FileCommands::kSaveAs)->trigger();
    EXPECT_TRUE(std::filesystem::exists(env.currentFolder() + "duet.wav"));
    EXPECT_GT(services.repaintRuns, 0);
    EXPECT_EQ(services.pendingEventRuns, pendingBefore);
    EXPECT_TRUE(services.messages.empty());
}

TEST(RepaintingProgress, RepaintsAtTheFirstShareWithoutLettingInputIn) {
    testkit::FakePlatformServices services;
    ProgressFn progress = RepaintingProgress(services);
    progress(1);
    EXPECT_EQ(services.repaintRuns, 1);
    EXPECT_EQ(services.pendingEventRuns, 0);
}

}  // namespace
}  // namespace orvane
