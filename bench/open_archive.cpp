// Opening a folder whose archive holds N members, each taken over by a record of its resource
// tree (with texts, captions and loose sounds besides), in both view modes, with a tree view
// showing the model. Prints milliseconds per mode for N = 25,000, 50,000 and 100,000 and the
// ratio time(100k) / time(50k), which stays near 2 while loading is linear.
// Then a folder whose resource tree names N loose sounds in upper case while the disk spells
// them in lower case (N = 2,000, 4,000, 8,000), with the ratio time(8k) / time(4k).
// Last, a folder of 1,000,000 plain members opened once in file mode: milliseconds and the
// resident memory it adds per node ("open_archive large" runs this alone).
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"
#include "testkit/archives.h"
#include "testkit/game_session.h"
#include "testkit/resource_tree_games.h"

namespace {

using namespace orvane;
using namespace orvane::testkit;

constexpr int kRuns = 5;  // the best of these is reported

// The game: folder "A" with N members, a record taking over each, and the extras.
void WriteGame(GameSession& game, int members) {
    WriteLargeFolder(game.dir, "A", members);
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
}

// Folder "A" whose resource tree names loose sounds "SND00001.ISS" ... that the disk holds as
// "snd00001.iss" ...: every one is matched ignoring case.
void WriteMismatchedGame(GameSession& game, int sounds) {
    XrcRecordLayout root = Record(1, 0, "Bench", "");
    for (int i = 1; i <= sounds; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "snd%05d.iss", i);
        game.Write(std::string("A/xarc/") + name, MonoSoundEntry());
        std::string upper(name);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        root.children.push_back(
            Record(16, 0, "Sound " + std::to_string(i), xrcdata::Counted(upper)));
    }
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    game.Write("A/A.xarc", BuildXarc({{"A.xrc", BuildXrc(root)}}));
}

// Folder "A" with members m0000000.dat ... and a resource tree of its root record alone.
void WritePlainGame(GameSession& game, int members) {
    std::vector<Member> list;
    list.reserve(static_cast<std::size_t>(members) + 1);
    list.push_back({"A.xrc", BuildXrc(Record(1, 0, "Bench", ""))});
    for (int i = 0; i < members; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "m%07d.dat", i);
        list.push_back({name, "x"});
    }
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    game.Write("A/A.xarc", BuildXarc(list));
}

// Resident bytes of this process.
double ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// CPU time of this thread: steadier than the clock on a busy machine.
double CpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct OpenFigures {
    double milliseconds;
    double cpuMilliseconds;
    double viewMilliseconds;  // of which the view catching up after the load
    int nodes;
    std::size_t boxes;
};

// Opens the folder once in a fresh tree shown by a view; the time covers the load and the
// view catching up with it.
OpenFigures OpenOnce(GameSession& game, bool fileMode) {
    game.host.fileMode = fileMode;
    game.OpenGame();
    QTreeView view;
    view.setModel(&game.tree);
    view.setUniformRowHeights(true);
    view.resize(400, 800);
    view.show();
    view.setExpanded(game.tree.IndexOf(&game.tree.Item("x.xarc")), true);
    QObject::connect(&game.tree, &NodeTree::expandedChanged, &view,
                     [&view](const QModelIndex& index, bool on) { view.setExpanded(index, on); });
    QApplication::processEvents();

    QElapsedTimer timer;
    double cpuStart = CpuMilliseconds();
    timer.start();
    Node& folder = game.Expand("A\\A.xarc");
    double loaded = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    QApplication::processEvents();
    view.repaint();
    double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    double cpu = CpuMilliseconds() - cpuStart;
    return {ms, cpu, ms - loaded, folder.children(), game.services.messages.size()};
}

using GameWriter = void (*)(GameSession&, int);

OpenFigures Best(int members, bool fileMode, GameWriter write = WriteGame) {
    GameSession game;
    write(game, members);
    OpenFigures best{1e100, 0, 0, 0, 0};
    for (int run = 0; run < kRuns; ++run) {
        OpenFigures r = OpenOnce(game, fileMode);
        if (r.boxes != 0) {
            std::fprintf(stderr, "unexpected message: %s\n", game.Boxes().front().c_str());
            std::exit(1);
        }
        if (r.milliseconds < best.milliseconds) best = r;
    }
    return best;
}

// Opens a folder of 1,000,000 plain members once in file mode and prints the nodes, the wall
// and CPU milliseconds and the resident memory the load added per node.
void PrintLargeFolder() {
    constexpr int kLarge = 1000000;
    GameSession game;
    WritePlainGame(game, kLarge);
    game.host.fileMode = true;
    game.OpenGame();
    // Memory that earlier cases freed goes back to the system first: the figure then counts
    // what the load takes, not what it found lying free.
    malloc_trim(0);
    const double before = ResidentBytes();
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = CpuMilliseconds();
    Node& folder = game.Expand("A\\A.xarc");
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const double cpu = CpuMilliseconds() - cpuStart;
    const double perNode = (ResidentBytes() - before) / static_cast<double>(game.tree.size());
    std::printf("\n%9s | %8s %8s | %10s\n%9d | %8.1f %8.1f | %10.0f   (file mode, one run)\n",
                "nodes", "ms", "cpu", "bytes/node", folder.children(), ms, cpu, perNode);
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    // "open_archive large" runs the 1,000,000-member case alone, for profiling.
    if (argc == 2 && std::string(argv[1]) == "large") {
        PrintLargeFolder();
        return 0;
    }
    // "open_archive N script|file" runs one case alone, for profiling.
    if (argc == 3) {
        OpenFigures r = Best(std::atoi(argv[1]), std::string(argv[2]) == "file");
        std::printf("%s mode, %s members: %.1f ms (view %.1f ms, cpu %.1f ms), %d nodes\n", argv[2],
                    argv[1], r.milliseconds, r.viewMilliseconds, r.cpuMilliseconds, r.nodes);
        return 0;
    }
    const std::vector<int> sizes = {25000, 50000, 100000};
    std::printf(
        "open_archive: best of %d runs. Wall milliseconds from expanding the folder until "
        "the view has painted,\nof them the view after the load, and the CPU time of the "
        "whole.\n",
        kRuns);
    std::printf("%9s | %8s %6s %8s | %8s %6s %8s | %8s %8s\n", "members", "script", "view", "cpu",
                "file", "view", "cpu", "nodes", "nodes");
    std::vector<OpenFigures> script, file;
    for (int n : sizes) {
        script.push_back(Best(n, /*fileMode=*/false));
        file.push_back(Best(n, /*fileMode=*/true));
        const OpenFigures& s = script.back();
        const OpenFigures& f = file.back();
        std::printf("%9d | %8.1f %6.1f %8.1f | %8.1f %6.1f %8.1f | %8d %8d\n", n, s.milliseconds,
                    s.viewMilliseconds, s.cpuMilliseconds, f.milliseconds, f.viewMilliseconds,
                    f.cpuMilliseconds, s.nodes, f.nodes);
    }
    std::printf("ratio time(100k)/time(50k): script %.2f (cpu %.2f), file %.2f (cpu %.2f)\n",
                script[2].milliseconds / script[1].milliseconds,
                script[2].cpuMilliseconds / script[1].cpuMilliseconds,
                file[2].milliseconds / file[1].milliseconds,
                file[2].cpuMilliseconds / file[1].cpuMilliseconds);

    std::printf("\nloose sounds named in another case than on disk\n%9s | %8s %8s\n", "sounds",
                "script", "file");
    std::vector<OpenFigures> mismatched;
    for (int n : {2000, 4000, 8000}) {
        OpenFigures s = Best(n, /*fileMode=*/false, WriteMismatchedGame);
        mismatched.push_back(Best(n, /*fileMode=*/true, WriteMismatchedGame));
        std::printf("%9d | %8.1f %8.1f\n", n, s.milliseconds, mismatched.back().milliseconds);
    }
    std::printf("ratio time(8k)/time(4k), file mode: %.2f\n",
                mismatched[2].milliseconds / mismatched[1].milliseconds);

    PrintLargeFolder();
    return 0;
}
