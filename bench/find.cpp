// A whole-game search that finds nothing, down from the root with tag texts searched, on a
// generated game of 50 folders of 2,000 members each, in the main window and without one;
// beside it, the time merely to read every archive's directory and resource-tree bytes, and
// the time to read every folder into the tree one after another (the reading the search does).
// Also how often pending window events ran, and what running them after every node would cost.
#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/find_search.h"
#include "app/viewer_window.h"
#include "find/finder.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"
#include "platform/qt/qt_platform_services.h"
#include "testkit/archives.h"
#include "testkit/fake_platform.h"
#include "testkit/game_dir.h"
#include "testkit/resource_tree_games.h"
#include "testkit/scoped_env.h"

namespace {

using namespace orvane;

constexpr int kFolders = 50;
constexpr int kMembers = 2000;
constexpr int kRuns = 3;  // the best of these is reported

std::string FolderName(int i) {
    return "F" + std::to_string(i);
}

void WriteGame(const testkit::GameDir& dir) {
    std::vector<testkit::FolderSpec> folders;
    for (int i = 0; i < kFolders; ++i) {
        folders.push_back({1, 0, FolderName(i)});
        testkit::WriteLargeFolder(dir, FolderName(i), kMembers);
    }
    dir.Write("x.xarc", testkit::BuildRootArchive(folders));
    dir.Write("Static/Static.xarc", testkit::BuildXarc({{"s.txt", "s"}}));
}

// The real window's services, with boxes counted instead of shown.
class BenchServices : public QtPlatformServices {
public:
    MessageResult ShowMessage(const MessageRequest& request) override {
        ++boxes;
        lastBox = request.text;
        return MessageResult::Ok;
    }
    void ProcessPendingEvents() override {
        ++eventRuns;
        QtPlatformServices::ProcessPendingEvents();
    }
    int boxes = 0;
    int eventRuns = 0;
    std::string lastBox;
};

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

std::uint32_t U32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::string ReadAt(std::ifstream& in, std::uint64_t offset, std::uint64_t size) {
    std::string bytes(size, '\0');
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

// Reads each archive's header and directory, then its resource tree (the first member), from
// disk into memory; returns the bytes read.
std::uint64_t ReadEveryDirectoryAndResourceTree(const std::string& game) {
    std::uint64_t total = 0;
    for (int i = 0; i < kFolders; ++i) {
        std::ifstream in(game + FolderName(i) + "/" + FolderName(i) + ".xarc", std::ios::binary);
        std::string header = ReadAt(in, 0, 12);
        std::uint32_t dataOffset = U32(header, 8);
        std::string directory = ReadAt(in, 12, dataOffset - 12);
        std::size_t firstSize = directory.find('\0') + 1;
        std::uint32_t xrcSize = U32(directory, firstSize);
        std::string xrc = ReadAt(in, dataOffset, xrcSize);
        total += header.size() + directory.size() + xrc.size();
    }
    return total;
}

struct SearchFigures {
    double milliseconds = 1e100;
    int eventRuns = 0;
    int boxes = 0;
};

SearchFigures Search(ViewerWindow& window, BenchServices& services,
                     std::chrono::milliseconds interval) {
    SearchFigures best;
    window.findSearch().finder().SetEventInterval(interval);
    FindOptions options;
    options.word = "no such word";
    for (int run = 0; run < kRuns; ++run) {
        window.browser().OpenGame();
        QApplication::processEvents();
        services.eventRuns = 0;
        services.boxes = 0;
        QElapsedTimer timer;
        timer.start();
        window.findSearch().FindNode(options);
        double ms = Milliseconds(timer);
        if (ms < best.milliseconds) best = {ms, services.eventRuns, services.boxes};
    }
    return best;
}

// The game's core without a window: the tree, a quiet host and recording services.
struct Headless {
    explicit Headless(const GameLocation& location) : browser(tree, location, services, host) {}
    NodeTree tree;
    QuietHost host;
    testkit::FakePlatformServices services;
    GameBrowser browser;
};

// Reads every top-level folder into the tree in turn, each taking the place of the one before
// as in a search: the reading a search cannot do without.
double ReadEveryFolder(const GameLocation& location) {
    double best = 1e100;
    for (int run = 0; run < kRuns; ++run) {
        Headless game(location);
        game.browser.OpenGame();
        QElapsedTimer timer;
        timer.start();
        for (Node* folder = game.tree.firstTopLevel()->child(); folder != nullptr;
             folder = folder->next()) {
            game.browser.ReadFolder(folder);
        }
        best = std::min(best, Milliseconds(timer));
    }
    return best;
}

// The same search without a window.
double SearchHeadless(const GameLocation& location) {
    double best = 1e100;
    FindOptions options;
    options.word = "no such word";
    for (int run = 0; run < kRuns; ++run) {
        Headless game(location);
        game.browser.OpenGame();
        QElapsedTimer timer;
        timer.start();
        Finder(game.browser).FindNode(options, nullptr);
        best = std::min(best, Milliseconds(timer));
    }
    return best;
}

// The offscreen platform warns about window hints on every busy state; the figures are what
// this program prints.
void QuietWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtWarningMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietWarnings);
    QApplication app(argc, argv);
    testkit::ScopedEnvironment env;
    testkit::GameDir game;
    WriteGame(game);

    BenchServices services;
    GameLocation location;
    location.installFolder = game.path();
    ViewerWindow window(services, location);
    services.SetOwner(&window);
    window.Load();
    window.show();

    // "find search" and "find headless" run one search alone, for profiling.
    if (argc == 2 && std::string(argv[1]) == "search") {
        SearchFigures search = Search(window, services, std::chrono::milliseconds(8));
        std::printf("search: %.1f ms\n", search.milliseconds);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "headless") {
        for (int i = 0; i < 10; ++i) std::printf("search: %.1f ms\n", SearchHeadless(location));
        return 0;
    }
    double read = 1e100;
    std::uint64_t bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        bytes = ReadEveryDirectoryAndResourceTree(game.path());
        read = std::min(read, Milliseconds(timer));
    }
    const double readFolders = ReadEveryFolder(location);
    const double headless = SearchHeadless(location);
    const SearchFigures paced = Search(window, services, std::chrono::milliseconds(8));
    const SearchFigures everyNode = Search(window, services, std::chrono::milliseconds(0));
    if (paced.boxes != 1 || services.lastBox != "Not found") {
        std::fprintf(stderr, "unexpected boxes: %d, last \"%s\"\n", paced.boxes,
                     services.lastBox.c_str());
        return 1;
    }

    std::printf("find: %d folders x %d members, best of %d runs, wall milliseconds\n", kFolders,
                kMembers, kRuns);
    std::printf("  read every directory and resource tree (%.1f MB)     %9.1f\n",
                static_cast<double>(bytes) / 1e6, read);
    std::printf("  read every folder into the tree, one after another     %9.1f\n", readFolders);
    std::printf("  search that finds nothing, without a window            %9.1f\n", headless);
    std::printf("  search that finds nothing, in the window               %9.1f\n",
                paced.milliseconds);
    std::printf("    (pending events ran %d times, at most every 8 ms)\n", paced.eventRuns);
    std::printf("  the same with pending events after every node          %9.1f\n",
                everyNode.milliseconds);
    std::printf("ratio search / reading the bytes: %.0f; search / reading into the tree: %.2f\n",
                paced.milliseconds / read, paced.milliseconds / readFolders);
    return 0;
}
