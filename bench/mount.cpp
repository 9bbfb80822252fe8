// Reading every file of a generated game through orvane-mount, beside orvane-tool save-all
// writing the same game's files to disk: 20 folders of 2,000 members, once with plain members
// only and once with images, texture sets and sounds that are converted. Each mount run starts
// a fresh mount (nothing converted yet) and includes mounting; prints milliseconds, the files
// each side produced and the ratio mount / save-all, which should stay at most 1.5.
// Arguments: [folders] [members per folder].
#include <fcntl.h>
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
    int files = 0;
};

Timed SaveAllOnce(const std::string& game, const std::string& out) {
    fs::remove_all(out);
    QElapsedTimer timer;
    timer.start();
    QProcess tool;
    tool.start(ORVANE_TOOL, {"save-all", "--game", QString::fromStdString(game), "--subfolders",
                             "x.xarc", QString::fromStdString(out)});
    tool.waitForFinished(-1);
    Timed timed{static_cast<double>(timer.nsecsElapsed()) / 1e6, 0};
    for (char c : tool.readAllStandardOutput()) timed.files += c == '\n';
    if (tool.exitCode() != 0)
        std::fprintf(stderr, "save-all: %s\n", tool.readAllStandardError().data());
    return timed;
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
    QElapsedTimer timer;
    timer.start();
    QProcess mount;
    mount.start(ORVANE_MOUNT,
                {"-f", "--game", QString::fromStdString(game), QString::fromStdString(point)});
    while (!IsMountPoint(point) && mount.state() != QProcess::NotRunning) QThread::usleep(200);
    Timed timed{0, ReadEverything(point)};
    timed.ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    QProcess::execute("fusermount3", {"-u", QString::fromStdString(point)});
    mount.waitForFinished(-1);
    return timed;
}

void Measure(const char* label, BenchKinds kinds, int folders, int members) {
    GameDir dir;
    const std::string game = dir.path() + "game/";
    WriteBenchGame(game, folders, members, kinds);
    Timed save{1e300, 0}, mount{1e300, 0};
    for (int run = 0; run < kRuns; ++run) {
        Timed s = SaveAllOnce(game, dir.path() + "out/");
        if (s.ms < save.ms) save = s;
        Timed m = MountReadOnce(game, dir.path() + "mnt");
        if (m.ms < mount.ms) mount = m;
    }
    std::printf(
        "%-18s save-all %8.1f ms (%d files)   mount read %8.1f ms (%d files)   ratio %.2f\n", label,
        save.ms, save.files, mount.ms, mount.files, mount.ms / save.ms);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int folders = argc > 1 ? std::atoi(argv[1]) : 20;
    const int members = argc > 2 ? std::atoi(argv[2]) : 2000;
    std::printf(
        "Every file of %d folders x %d members: orvane-tool save-all to disk beside "
        "reading through orvane-mount, best of %d runs\n",
        folders, members, kRuns);
    Measure("raw members", BenchKinds::RawOnly, folders, members);
    Measure("with conversions", BenchKinds::WithConversions, folders, members);
    return 0;
}
