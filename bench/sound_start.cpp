// How soon a sound plays: a 1-second and a 10-minute stereo sound are activated as the viewer
// does (the conversion to the scratch WAV started, the file opened by the wave device and
// played), and the time until the device reports playing is printed for both, with their ratio
// (target at most 1.5). Then the conversion of a 64 MiB stereo entry against a memcpy of the
// same bytes (target at most 3 for the scratch file). The first part needs a sound server
// (scripts/sound-server.sh).
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "extract/decode.h"
#include "extract/save_file.h"
#include "extract/sound_conversion.h"
#include "gamedata/node_tree.h"
#include "platform/file_in_progress.h"
#include "player/wave_audio.h"
#include "player/wave_device.h"
#include "testkit/archives.h"
#include "testkit/game_session.h"
#include "testkit/scoped_env.h"
#include "testkit/sound_writer.h"

namespace {

using namespace orvane;
using namespace orvane::testkit;

constexpr int kRuns = 15;  // the median of these is reported
constexpr int kStereoBlock = 2048;
constexpr int kFramesPerBlock = 2041;  // stereo IMA ADPCM frames in a 2048-byte block
constexpr const char* kArchive = "Snd\\Snd.xarc";

// A stereo ADPCM entry lasting about the given seconds at 44100 Hz, of noise-like blocks.
std::string StereoEntry(double seconds, std::mt19937& gen) {
    const auto frames = static_cast<std::int64_t>(seconds * 44100);
    const std::int64_t blocks = (frames + kFramesPerBlock - 1) / kFramesPerBlock;
    std::string data(static_cast<std::size_t>(blocks * kStereoBlock), '\0');
    for (std::size_t i = 0; i < data.size(); i += 4) data[i] = static_cast<char>(gen());
    return BuildAdpcmSoundEntry(
        SoundLayout("1", "1", std::move(data)).SampleCount(std::to_string(frames)));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ElapsedMs(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The median milliseconds of a run, or -1 when one failed.
// The processor time of the whole process: the work done, whatever else the machine runs.
double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Timing {
    double wallMs = -1;
    double cpuMs = -1;
};

// The medians of several runs, each followed by an untimed clean-up; -1 when one failed.
Timing Measure(const std::function<bool()>& run, const std::function<void()>& cleanUp = {}) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = CpuMs();
        if (!run()) return {};
        cpu.push_back(CpuMs() - cpuStart);
        wall.push_back(ElapsedMs(clock));
        if (cleanUp) cleanUp();
    }
    return {Median(wall), Median(cpu)};
}

// Milliseconds from activation (the conversion to the scratch file starting) until the device
// plays, then the release that the next activation starts with.
double StartMs(GameSession& game, WaveDevice& device, const Node& sound) {
    QElapsedTimer clock;
    clock.start();
    CollectedNotices failures;
    std::unique_ptr<SoundConversion> conversion =
        SoundConversion::Start(LocateEntry(game.location, sound), true, failures).conversion;
    if (!conversion || device.Open(conversion->path()) != kWaveOk || device.Play() != kWaveOk)
        return -1;
    while (device.Mode() != kModePlaying) QApplication::processEvents();
    const double ms = ElapsedMs(clock);
    device.Close();
    conversion.reset();
    return ms;
}

void SoundStart(GameSession& game) {
    WaveDevice device;
    const Node& shortSound = game.tree.Item(std::string(kArchive) + "|short.sn");
    const Node& longSound = game.tree.Item(std::string(kArchive) + "|long.sn");
    StartMs(game, device, shortSound);  // the output's first start is not what is measured
    std::vector<double> shortMs, longMs;
    for (int i = 0; i < kRuns; ++i) {
        shortMs.push_back(StartMs(game, device, shortSound));
        longMs.push_back(StartMs(game, device, longSound));
    }
    if (*std::min_element(shortMs.begin(), shortMs.end()) < 0 ||
        *std::min_element(longMs.begin(), longMs.end()) < 0) {
        std::printf("the sounds did not play\n");
        return;
    }
    const double s = Median(shortMs), l = Median(longMs);
    std::printf("activation to playing, 1-second stereo sound     %8.2f ms\n", s);
    std::printf("activation to playing, 10-minute stereo sound    %8.2f ms\n", l);
    std::printf("ratio 10 minutes / 1 second (target <= 1.5)      %8.2f\n", l / s);
}

Timing Memcpy(std::size_t bytes) {
    std::vector<char> from(bytes, 1), to(bytes, 0);
    return Measure([&] {
        std::memcpy(to.data(), from.data(), bytes);
        asm volatile("" : : "r"(to.data()) : "memory");
        return true;
    });
}

void Report(const char* what, const Timing& t, const Timing& copy) {
    std::printf("%-44s wall %7.2f ms (%5.2f x memcpy)   cpu %7.2f ms (%5.2f x memcpy)\n", what,
                t.wallMs, t.wallMs / copy.wallMs, t.cpuMs, t.cpuMs / copy.cpuMs);
}

// The 64 MiB stereo conversion: in bounded pieces alone, into the scratch file for the player
// (as activation writes it, from start to end), and saved under a chosen name (as Save As
// writes it).
void Conversion(GameSession& game) {
    const Node& big = game.tree.Item(std::string(kArchive) + "|big.sn");
    const Timing copy = Memcpy(64u << 20);
    Report("memcpy of 64 MiB", copy, copy);

    const LocatedEntry entry = LocateEntry(game.location, big);
    const SoundWav wav = **SoundWavOf(entry, true);
    Report("64 MiB stereo conversion in pieces", Measure([&] {
               std::size_t bytes = 0;
               wav.Write([&](std::string_view piece) { bytes += piece.size(); });
               return bytes == wav.size();
           }),
           copy);

    // Until the file is whole; the old file is removed after that.
    CollectedNotices failures;
    std::unique_ptr<SoundConversion> conversion;
    Report("64 MiB stereo to the scratch file (target 3)",
           Measure(
               [&] {
                   conversion = SoundConversion::Start(entry, true, failures).conversion;
                   if (!conversion) return false;
                   // A reader that wants the whole file: the writing goes on at once.
                   if (auto writing = FileInProgress::Find(conversion->path()))
                       writing->WaitFor(writing->finalSize());
                   return true;
               },
               [&] { conversion.reset(); }),
           copy);

    const std::string saved = game.dir.path() + "big.wav";
    Report("64 MiB stereo saved, flushed to the disk", Measure([&] {
               std::string path = saved;
               return SaveFile(game.browser, big, path, {}).outcome == SaveOutcome::Written;
           }),
           copy);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ScopedEnvironment env;
    GameSession game;
    std::mt19937 gen(7);
    game.Write("x.xarc", BuildRootArchive({{1, 0, "Snd"}}));
    game.Write(kArchive, BuildXarc({{"short.sn", StereoEntry(1, gen)},
                                    {"long.sn", StereoEntry(600, gen)},
                                    {"big.sn", StereoEntry(64.0 * 1024 * 1024 / 44251, gen)}}));
    game.OpenGame();
    game.Expand(kArchive);

    if (QMediaDevices::audioOutputs().isEmpty()) {
        std::printf("no sound server: start one to time the sounds (scripts/sound-server.sh)\n");
    } else {
        SoundStart(game);
    }
    Conversion(game);
    return 0;
}
