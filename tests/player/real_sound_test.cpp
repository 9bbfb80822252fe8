// Real sound: the device and the player strip play generated WAV files through the sound
// server, and what reaches the server's null sink is recorded from its monitor. Without a
// sound server these tests are skipped, and fail in CI.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/file_in_progress.h"
#include "player/player_control.h"
#include "player/sound_test_support.h"
#include "player/wav_fixtures.h"
#include "player/wave_device.h"
#include "testkit/game_dir.h"

namespace orvane {
namespace {

using namespace soundtest;

using playertest::AdpcmWav;
using playertest::PcmWav;
using playertest::Tone;

// The real device, watched: where it stood when the strip found the end and rewound it.
class WatchedDevice : public WaveDevice {
public:
    int SeekToStart() override {
        modeBeforeRewind = Mode();
        positionBeforeRewind = Position();
        return WaveDevice::SeekToStart();
    }
    int modeBeforeRewind = -1;
    std::int32_t positionBeforeRewind = -1;
};

// Every kind of WAV file the converter writes, played through the player strip to its end.
// The length in milliseconds is rounded down where the frames make no whole number.
TEST(RealSoundTest, ThePlayerStripPlaysEachKindOfFileToItsEndAndItIsHeard) {
    SKIP_WITHOUT_SOUND_SERVER();
    struct Case {
        const char* what;
        std::string bytes;
        std::int32_t length;
    };
    const Case cases[] = {
        {"PCM mono 22050 Hz", PcmWav(1, 22050, Tone(11025, 1, 22050)), 500},
        {"PCM stereo", PcmWav(2, 44100, Tone(22050, 2, 44100)), 500},
        {"IMA ADPCM mono 22050 Hz", AdpcmWav(1, 22050, Tone(16000, 1, 22050)),
         16000 * 1000 / 22050},
        {"IMA ADPCM stereo", AdpcmWav(2, 44100, Tone(22050, 2, 44100)), 500},
    };
    testkit::GameDir dir;
    START_RECORDING(recording);  // one recording for all: the recorder is slow to start
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.Write("IssOut.wav", c.bytes);
        auto owned = std::make_unique<WatchedDevice>();
        WatchedDevice& device = *owned;
        PlayerControl player(std::move(owned));
        player.show();
        auto* slider = player.findChild<QSlider*>(QStringLiteral("Slider"));
        QSignalSpy ended(&player, &PlayerControl::EndofFile);

        player.SetFilename(path);
        ASSERT_EQ(player.Filename(), path);
        ASSERT_EQ(player.Length(), std::to_string(c.length));
        recording.TakePeak();  // what came before this sound is not its own
        player.Play();
        EXPECT_EQ(player.Mode(), kModePlaying);

        std::vector<std::int32_t> positions;
        std::vector<int> sliderValues;
        ASSERT_TRUE(WaitFor([&] {
            positions.push_back(player.Position());
            sliderValues.push_back(slider->value());
            return ended.count() > 0;
        })) << "no end of file";
        EXPECT_EQ(ended.count(), 1);
        // The device stopped by itself at its end, and the position never went back.
        EXPECT_EQ(device.modeBeforeRewind, kModeStopped);
        EXPECT_EQ(device.positionBeforeRewind, c.length);
        positions.pop_back();  // taken after the rewind
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
        EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [&](std::int32_t p) {
            return p > 0 && p < c.length;
        })) << "the position went straight to the end";
        EXPECT_EQ(slider->value(), slider->maximum()) << "the slider stays at the end";
        EXPECT_EQ(slider->maximum(), c.length);
        EXPECT_TRUE(std::any_of(sliderValues.begin(), sliderValues.end(), [&](int v) {
            return v > 0 && v < slider->maximum();
        })) << "the slider never moved along";
        EXPECT_EQ(player.Position(), 0) << "rewound for the next play";
        EXPECT_EQ(player.Mode(), kModeStopped);

        RunEvents(600);  // the output plays the rest of what it was handed
        EXPECT_GT(recording.TakePeak(), 2000) << "only silence reached the sound server";
    }
}

TEST(RealSoundTest, StopHoldsThePositionAndPlayGoesOnFromIt) {
    SKIP_WITHOUT_SOUND_SERVER();
    testkit::GameDir dir;
    std::string path = dir.Write("IssOut.wav", PcmWav(1, 22050, Tone(22050, 1, 22050)));
    WaveDevice device;
    ASSERT_EQ(device.Open(path), kWaveOk);
    ASSERT_EQ(device.Play(), kWaveOk);
    ASSERT_TRUE(WaitFor([&] { return device.Position() >= 200; }));
    ASSERT_EQ(device.Stop(), kWaveOk);
    EXPECT_EQ(device.Mode(), kModeStopped);
    const std::int32_t stoppedAt = device.Position();
    EXPECT_LT(stoppedAt, device.Length());
    RunEvents(300);
    EXPECT_EQ(device.Position(), stoppedAt) << "a stopped sound moved on";

    ASSERT_EQ(device.Play(), kWaveOk);
    EXPECT_GE(device.Position(), stoppedAt) << "playing again started over";
    std::vector<std::int32_t> resumed;
    ASSERT_TRUE(WaitFor([&] {
        resumed.push_back(device.Position());
        return device.Mode() == kModeStopped;
    }));
    EXPECT_EQ(device.Position(), device.Length());
    EXPECT_GE(*std::min_element(resumed.begin(), resumed.end()), stoppedAt)
        << "playing again went back before the stop";

    ASSERT_EQ(device.Seek(400), kWaveOk);
    EXPECT_EQ(device.Position(), 400);
    ASSERT_EQ(device.SeekToStart(), kWaveOk);
    EXPECT_EQ(device.Position(), 0);
}

TEST(RealSoundTest, AReleasedFileCanBeOverwrittenAndOpenedAgain) {
    SKIP_WITHOUT_SOUND_SERVER();
    testkit::GameDir dir;
    std::string path = dir.Write("IssOut.wav", PcmWav(1, 22050, Tone(2205, 1, 22050)));
    WaveDevice device;
    ASSERT_EQ(device.Open(path), kWaveOk);
    EXPECT_EQ(device.Length(), 100);
    ASSERT_EQ(device.Play(), kWaveOk);
    device.Close();
    EXPECT_EQ(device.Mode(), kModeStopped);
    EXPECT_EQ(device.Play(), kWaveNotOpen);

    dir.Write("IssOut.wav", AdpcmWav(2, 44100, Tone(8820, 2, 44100)));
    ASSERT_EQ(device.Open(path), kWaveOk);
    EXPECT_EQ(device.Length(), 200);
}

TEST(RealSoundTest, AFileStillBeingWrittenPlaysFromWhereItIsSoughtOnceTheBytesCome) {
    SKIP_WITHOUT_SOUND_SERVER();
    testkit::GameDir dir;
    const std::string bytes = AdpcmWav(2, 44100, Tone(441000, 2, 44100));  // 10 seconds
    const std::string path = dir.path() + "IssOut.wav";
    // Only the header and the first blocks are there; the rest comes a little later.
    const std::size_t first = 100000;
    auto writing = FileInProgress::Begin(path, bytes.size());
    testkit::WriteFile(path, bytes.substr(0, first));
    writing->Advance(first);

    START_RECORDING(recording);
    WaveDevice device;
    ASSERT_EQ(device.Open(path), kWaveOk);
    EXPECT_EQ(device.Length(), 10000) << "the length comes from the header";
    ASSERT_EQ(device.Seek(9500), kWaveOk);
    std::stop_source playEnded;
    std::thread writer([&] {
        // The rest comes once the player waits for the sought part (the patience is only a
        // deadline).
        EXPECT_TRUE(writing->AwaitDemand(std::chrono::minutes(1), playEnded.get_token()))
            << "the player never waited for the bytes it sought";
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << bytes.substr(first);
        out.close();
        writing->Advance(bytes.size());
        writing->End();
    });
    ASSERT_EQ(device.Play(), kWaveOk);
    const bool stopped = WaitFor([&] { return device.Mode() == kModeStopped; });
    playEnded.request_stop();
    writer.join();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(device.Position(), device.Length());
    RunEvents(600);
    EXPECT_GT(recording.TakePeak(), 2000) << "the sought part was not heard";
}

TEST(WaveDeviceTest, AFileThatCannotBePlayedIsNotLoaded) {
    // Runs with or without a sound server: either way the open fails.
    testkit::GameDir dir;
    std::string text = dir.Write("IssOut.wav", "not a sound");
    for (const std::string& path : {dir.path() + "missing.wav", text}) {
        SCOPED_TRACE(path);
        WaveDevice device;
        EXPECT_NE(device.Open(path), kWaveOk);
        EXPECT_EQ(device.Length(), 0);
        EXPECT_EQ(device.Play(), kWaveNotOpen);
        EXPECT_EQ(device.Mode(), kModeStopped);
        PlayerControl player;
        player.SetFilename(path);
        EXPECT_EQ(player.Filename(), "");
    }
}

// With a sound server present (as in CI), the test runs again in a child process that the
// server is hidden from.
TEST(WaveDeviceTest, WithoutASoundServerNothingOpens) {
    if (SoundServerPresent()) {
        ASSERT_FALSE(qEnvironmentVariableIsSet("PULSE_SERVER")) << "the server was not hidden";
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PULSE_SERVER", "unix:/nonexistent/native");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=WaveDeviceTest.WithoutASoundServerNothingOpens"});
        ASSERT_TRUE(child.waitForFinished(kDeadlineMs * 4));
        const std::string out = child.readAll().toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
        return;
    }
    testkit::GameDir dir;
    std::string path = dir.Write("IssOut.wav", PcmWav(1, 22050, Tone(2205, 1, 22050)));
    WaveDevice device;
    EXPECT_EQ(device.Open(path), kWaveNoOutput);
    PlayerControl player;
    player.SetFilename(path);
    EXPECT_EQ(player.Filename(), "") << "the viewer then beeps";
}

}  // namespace
}  // namespace orvane
