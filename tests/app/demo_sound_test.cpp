// A sound of the demo game, activated in the window, converted and played for real: the
// position reaches the length and the sound server hears it. Skipped without a sound server.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTreeView>

#include "app/demo_window.h"
#include "app/viewer_window.h"
#include "player/player_control.h"
#include "player/sound_test_support.h"

namespace orvane {
namespace {

using namespace soundtest;

TEST(DemoSound, ActivatedSoundIsConvertedPlayedToItsEndAndHeard) {
    SKIP_WITHOUT_SOUND_SERVER();
    apptest::DemoWindow demo;
    demo.Expand("Intro\\Intro.xarc");
    ViewerWindow& window = *demo.window;

    START_RECORDING(recording);
    QSignalSpy ended(window.player(), &PlayerControl::EndofFile);
    // A stereo ADPCM member: converted with its blocks rearranged, then played.
    demo.Select("Intro\\Intro.xarc|duet.sn");
    window.activation().ActivateNode(&demo.Item("Intro\\Intro.xarc|duet.sn"));
    ASSERT_FALSE(window.player()->Filename().empty()) << "the player did not open the sound";
    EXPECT_EQ(demo.services.beeps, 0);
    const std::int32_t length = std::stoi(window.player()->Length());
    ASSERT_GT(length, 0);

    std::int32_t furthest = 0;
    ASSERT_TRUE(WaitFor([&] {
        furthest = std::max(furthest, window.player()->Position());
        return !ended.isEmpty();
    }));
    EXPECT_GE(furthest, length * 9 / 10);  // the position advanced through the sound
    RunEvents(600);                        // the output plays out its last buffers
    EXPECT_GT(recording.TakePeak(), 1000);
}

}  // namespace
}  // namespace orvane
