// How long one request of orvane-mount keeps the others waiting on the mount's lock. A game in
// script mode with a folder of 8,000 sounds that all have the same caption ("r.wav",
// "r (2).wav" ...), one of 8,000 distinct captions, and a small folder with a large sound.
// Through a real mount, each big folder is listed once, its archive read by that first
// listing, while another thread stats files of the small folder, each a name the kernel has not
// seen yet, so that every stat reaches the mount; the same while the large sound is read
// (converted). The same game is then driven in this process without the kernel, the listings
// asked for in pieces as the kernel asks for them: there, the longest stat is the longest the
// mount's lock was held while another call waited for it. Prints, best of 5 runs (the
// machine's other work only lengthens them): the listing times and their ratio (same captions
// / distinct, which should stay near 1: naming is linear), the longest stat during each, and
// the last line
//   mount lock: list same-caption R x distinct, longest stat wait W ms, longest lock hold H ms
// Arguments: [members] [large sound MiB].
#include <dirent.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"
#include "mounted_game.h"
#include "platform/notice.h"
#include "testkit/archives.h"
#include "testkit/game_dir.h"
#include "testkit/sound_writer.h"

namespace {

using namespace orvane;
using namespace orvane::testkit;

constexpr int kRuns = 5;
// Files of the small folder, each stat-ed once by the probes of one run.
constexpr int kProbeFiles = 6000;
// Entries the kernel asks for at once, about: a page of 4 KiB with their attributes.
constexpr std::size_t kPage = 32;
// Between one stat and the next: the longest wait may be missed by this much.
constexpr std::chrono::microseconds kProbePause{500};

// A folder whose archive holds one short sound per caption, in the resource tree's order.
void WriteSoundFolder(const GameDir& game, const std::string& folder,
                      const std::vector<std::string>& captions, const std::string& large = {}) {
    const std::string sound = BuildPcmSoundEntry(SoundLayout("0", "1", std::string(64, 's')));
    XrcRecordLayout root = Record(1, 0, folder, "");
    std::vector<Member> members = {{folder + ".xrc", ""}};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const std::string member = "s" + std::to_string(i) + ".isn";
        root.children.push_back(Record(16, 0, captions[i], xrcdata::Counted(member)));
        members.push_back({member, sound});
    }
    if (!large.empty()) {
        root.children.push_back(Record(16, 0, "Large", xrcdata::Counted("large.isn")));
        members.push_back({"large.isn", BuildPcmSoundEntry(SoundLayout("0", "1", large))});
    }
    members[0].data = BuildXrc(root);
    game.Write(folder + "/" + folder + ".xarc", BuildXarc(members));
}

void WriteLockGame(const GameDir& game, int count, std::size_t largeBytes) {
    game.Write("x.xarc", BuildRootArchive({{1, 0, "Same"}, {1, 0, "Distinct"}, {1, 0, "Small"}}));
    std::vector<std::string> same(static_cast<std::size_t>(count), "r");
    std::vector<std::string> distinct, probes;
    for (int i = 0; i < count; ++i) distinct.push_back("r" + std::to_string(i));
    for (int i = 0; i < kProbeFiles; ++i) probes.push_back("p" + std::to_string(i));
    WriteSoundFolder(game, "Same", same);
    WriteSoundFolder(game, "Distinct", distinct);
    WriteSoundFolder(game, "Small", probes, std::string(largeBytes, 'l'));
}

double MsSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Stats one path after another, each as soon as the last returned, until stopped; the longest
// a stat took.
class Prober {
public:
    using StatFn = std::function<void(int index)>;
    Prober(StatFn stat, int first) : stat_(std::move(stat)), next_(first) {
        thread_ = std::thread([this] { Run(); });
    }
    // The longest stat, in milliseconds, and how many were made.
    double Stop(int& made) {
        stop_ = true;
        thread_.join();
        made = made_;
        return longest_;
    }
    int next() const { return next_; }

private:
    void Run() {
        while (!stop_ && next_ < kProbeFiles) {
            QElapsedTimer timer;
            timer.start();
            stat_(next_++);
            longest_ = std::max(longest_, MsSince(timer));
            ++made_;
            std::this_thread::sleep_for(kProbePause);
        }
    }
    StatFn stat_;
    std::atomic<bool> stop_{false};
    std::atomic<int> next_;
    int made_ = 0;
    double longest_ = 0;  // none made: none waited
    std::thread thread_;
};

struct Phase {
    double ms = 1e300;                            // of the work
    double longest = 1e300;                       // stat during it
    std::size_t entries = 0;                      // listed, or bytes read
    int stats = std::numeric_limits<int>::max();  // made during it
};

void KeepBest(Phase& best, const Phase& run) {
    best.ms = std::min(best.ms, run.ms);
    best.longest = std::min(best.longest, run.longest);
    best.entries = run.entries;
    best.stats = std::min(best.stats, run.stats);
}

// Runs work while a prober stats files of the small folder from probe on.
Phase Probed(const Prober::StatFn& stat, int& probe, const std::function<std::size_t()>& work) {
    Prober prober(stat, probe);
    QElapsedTimer timer;
    timer.start();
    Phase phase;
    phase.entries = work();
    phase.ms = MsSince(timer);
    phase.longest = prober.Stop(phase.stats);
    probe = prober.next();
    return phase;
}

std::size_t ListThroughKernel(const std::string& folder) {
    std::size_t entries = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) entries += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    return entries;
}

std::size_t ReadThroughKernel(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1 << 17);
    std::size_t bytes = 0;
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
        bytes += static_cast<std::size_t>(in.gcount());
    return bytes;
}

bool IsMountPoint(const std::string& path) {
    struct stat self {};
    struct stat parent {};
    return ::stat(path.c_str(), &self) == 0 && ::stat((path + "/..").c_str(), &parent) == 0 &&
           self.st_dev != parent.st_dev;
}

struct Figures {
    Phase same, distinct, large;
};

// Lists both big folders, which first taking turns from run to run.
void ListBoth(Figures& figures, int run, const std::function<Phase(const char* folder)>& list) {
    if (run % 2 == 0) figures.same = list("Same");
    figures.distinct = list("Distinct");
    if (run % 2 != 0) figures.same = list("Same");
}

Figures ThroughMount(const std::string& game, const std::string& point, int run) {
    QProcess mount;
    mount.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mount.start(ORVANE_MOUNT, {"-f", "--script", "--game", QString::fromStdString(game),
                               QString::fromStdString(point)});
    while (!IsMountPoint(point) && mount.state() != QProcess::NotRunning) QThread::usleep(200);
    const std::string small = point + "/Small/";
    const Prober::StatFn stat = [&small](int index) {
        struct stat info {};
        ::stat((small + "p" + std::to_string(index) + ".wav").c_str(), &info);
    };
    int probe = 0;
    stat(probe++);  // the small folder is read and listed before the big ones
    Figures figures;
    ListBoth(figures, run, [&](const char* folder) {
        return Probed(stat, probe, [&] { return ListThroughKernel(point + "/" + folder); });
    });
    figures.large = Probed(stat, probe, [&] { return ReadThroughKernel(small + "Large.wav"); });
    QProcess::execute("fusermount3", {"-u", QString::fromStdString(point)});
    mount.waitForFinished(-1);
    return figures;
}

// The same work on the mounted game in this process.
Figures InProcess(const std::string& game, int run) {
    GameLocation location;
    location.installFolder = game;
    NodeTree tree;
    CollectedNotices notices;
    QuietHost host(/*fileMode=*/false);
    GameBrowser browser(tree, location, notices, host);
    browser.OpenGame();
    mount::MountedGame mounted(browser, notices, {}, [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    });
    const Prober::StatFn stat = [&mounted](int index) {
        mount::EntryStat info;
        mounted.Stat("Small/p" + std::to_string(index) + ".wav", info);
    };
    int probe = 0;
    stat(probe++);
    // In pieces, as the kernel asks for a listing.
    auto list = [&](const char* folder) {
        std::size_t listed = 0;
        std::size_t page = 0;
        do {
            page = 0;
            mounted.List(folder, listed, [&page](const std::string&, const mount::EntryStat&) {
                if (page == kPage) return false;
                ++page;
                return true;
            });
            listed += page;
        } while (page == kPage);
        return listed;
    };
    Figures figures;
    ListBoth(figures, run,
             [&](const char* folder) { return Probed(stat, probe, [&] { return list(folder); }); });
    figures.large = Probed(stat, probe, [&] {
        mount::OpenedFile file;
        mounted.Open("Small/Large.wav", file);
        return static_cast<std::size_t>(file.size());
    });
    return figures;
}

void KeepBest(Figures& best, const Figures& run) {
    KeepBest(best.same, run.same);
    KeepBest(best.distinct, run.distinct);
    KeepBest(best.large, run.large);
}

void Print(const char* label, const Figures& f) {
    std::printf(
        "%-10s  list same-caption %7.1f ms, distinct %7.1f ms (%zu entries each): ratio %.2f\n"
        "%-10s  longest stat elsewhere: %6.2f ms while listing same-caption, %6.2f ms distinct "
        "(at least %d and %d stats), %6.2f ms while converting (%.0f ms, %d stats)\n",
        label, f.same.ms, f.distinct.ms, f.same.entries, f.same.ms / f.distinct.ms, "",
        f.same.longest, f.distinct.longest, f.same.stats, f.distinct.stats, f.large.longest,
        f.large.ms, f.large.stats);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int members = argc > 1 ? std::atoi(argv[1]) : 8000;
    const std::size_t largeMiB = argc > 2 ? static_cast<std::size_t>(std::atoi(argv[2])) : 32;
    GameDir game;
    GameDir points;
    WriteLockGame(game, members, largeMiB << 20);
    std::printf(
        "Listing folders of %d sounds (one caption for all, or one each) and reading a %zu MiB "
        "sound while another thread stats files elsewhere, best of %d runs\n",
        members, largeMiB, kRuns);
    Figures mounted, core;
    for (int run = 0; run < kRuns; ++run) {
        const std::string point = points.MakeDir("mnt" + std::to_string(run));
        KeepBest(mounted, ThroughMount(game.path(), point, run));
        KeepBest(core, InProcess(game.path(), run));
    }
    Print("mount", mounted);
    Print("in process", core);
    const double wait =
        std::max({mounted.same.longest, mounted.distinct.longest, mounted.large.longest});
    const double hold = std::max({core.same.longest, core.distinct.longest, core.large.longest});
    std::printf(
        "mount lock: list same-caption %.2f x distinct, longest stat wait %.1f ms, longest lock "
        "hold %.2f ms\n",
        mounted.same.ms / mounted.distinct.ms, wait, hold);
    return 0;
}
