// Reading every file of a generated game through orvane-mount, beside orvane-tool save-all
// writing the same game's files to disk: 20 folders of 2,000 members, once with plain members
// only and once with images, texture sets and sounds that are converted. Each mount run starts
// a fresh mount (nothing converted yet) and includes mounting. Prints, for each side, the
// elapsed milliseconds and the processor time of all its processes (the reader and the mount's
// server; the tool), the files each side produced, and the ratios mount / save-all, which
// should stay at most 1.5. Every file read through the mount costs a round trip between the
// reader and the mount's server, each waking the other, so on a machine busy with other work
// the elapsed ratio grows with the waits for a processor; the processor-time ratio does not.
// Where processors are idle, each wake-up brings one out of its idle state, which in a virtual
// machine costs more than the round trip itself: both ratios are then far higher. Arguments:
// [folders] [members].
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/bench_games.h"
#include "testkit/game_dir.h"

namespace {

using namespace orvane::testkit;
namespace fs = std::filesystem;

constexpr int kRuns = 3;  // the best of these is reported

struct Timed {
    double ms = 0;
    double cpuMs = 0;  // of this process and the children that ended meanwhile
    int files = 0;
};

double CpuMs(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double CpuMsSoFar() {
    return CpuMs(RUSAGE_SELF) + CpuMs(RUSAGE_CHILDREN);
}

Timed SaveAllOnce(const std::string& game, const std::string& out) {
    fs::remove_all(out);
    const double cpuBefore = CpuMsSoFar();
    QElapsedTimer timer;
    timer.start();
    QProcess tool;
    tool.start(ORVANE_TOOL, {"save-all", "--game", QString::fromStdString(game), "--subfolders",
                             "x.xarc", QString::fromStdString(out)});
    tool.waitForFinished(-1);
    Timed timed{static_cast<double>(timer.nsecsElapsed()) / 1e6, CpuMsSoFar() - cpuBefore, 0};
    for (char c : tool.readAllStandardOutput()) timed.files += c == '\n';
    if (tool.exitCode() != 0)
        std::fprintf(stderr, "save-all: %s\n", tool.readAllStandardError().data());
    return timed;
}

// The machine's one-minute load average, as /proc/loadavg says it.
std::string LoadAverage() {
    std::string load = "unknown";
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        char text[16] = {};
        if (std::fscanf(file, "%15s", text) == 1) load = text;
        std::fclose(file);
    }
    return load;
}

bool IsMountPoint(const std::string& path) {
    struct stat self {};
    struct stat parent {};
    return ::stat(path.c_str(), &self) == 0 && ::stat((path + "/..").c_str(), &parent) == 0 &&
           self.st_dev != parent.st_dev;
}

// Reads every file below folder to its end, as a copy would.
int ReadEverything(const std::string& folder) {
    static std::vector<char> buffer(128 * 1024);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY);
        if (fd < 0) continue;
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
        ++files;
    }
    return files;
}

Timed MountReadOnce(const std::string& game, const std::string& point) {
    fs::create_directories(point);
    const double cpuBefore = CpuMsSoFar();
    QElapsedTimer timer;
    timer.start();
    QProcess mount;
    mount.start(ORVANE_MOUNT,
                {"-f", "--game", QString::fromStdString(game), QString::fromStdString(point)});
    while (!IsMountPoint(point) && mount.state() != QProcess::NotRunning) QThread::usleep(200);
    Timed timed{0, 0, ReadEverything(point)};
    timed.ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    QProcess::execute("fusermount3", {"-u", QString::fromStdString(point)});
    mount.waitForFinished(-1);  // the server's processor time counts once it has ended
    timed.cpuMs = CpuMsSoFar() - cpuBefore;
    return timed;
}

void Measure(const char* label, BenchKinds kinds, int folders, int members) {
    GameDir dir;
    const std::string game = dir.path() + "game/";
    WriteBenchGame(game, folders, members, kinds);
    Timed save{1e300, 1e300, 0}, mount{1e300, 1e300, 0};
    for (int run = 0; run < kRuns; ++run) {
        const Timed s = SaveAllOnce(game, dir.path() + "out/");
        save = {std::min(save.ms, s.ms), std::min(save.cpuMs, s.cpuMs), s.files};
        const Timed m = MountReadOnce(game, dir.path() + "mnt");
        mount = {std::min(mount.ms, m.ms), std::min(mount.cpuMs, m.cpuMs), m.files};
    }
    std::printf(
        "%-17s save-all %7.0f ms, cpu %7.0f ms (%d files)   mount read %7.0f ms, cpu %7.0f "
        "ms (%d files)   ratio %.2f, cpu %.2f\n",
        label, save.ms, save.cpuMs, save.files, mount.ms, mount.cpuMs, mount.files,
        mount.ms / save.ms, mount.cpuMs / save.cpuMs);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int folders = argc > 1 ? std::atoi(argv[1]) : 20;
    const int members = argc > 2 ? std::atoi(argv[2]) : 2000;
    std::printf(
        "Every file of %d folders x %d members: orvane-tool save-all to disk beside "
        "reading through orvane-mount, best of %d runs (load average %s)\n",
        folders, members, kRuns, LoadAverage().c_str());
    Measure("raw members", BenchKinds::RawOnly, folders, members);
    Measure("with conversions", BenchKinds::WithConversions, folders, members);
    return 0;
}
