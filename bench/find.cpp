// A whole-game search that finds nothing, down from the root with tag texts searched, on a
// generated game of 50 folders of 2,000 members each, with the tree shown and without it;
// beside it, the time merely to read every archive's directory and resource-tree bytes, and
// the time to read every folder into the tree one after another (the reading the search does).
// Also how often pending window events ran, and what running them after every node would cost.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/text_codec.h"
#include "find/finder.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"
#include "platform/notice.h"
#include "testkit/archives.h"
#include "testkit/game_dir.h"
#include "testkit/resource_tree_games.h"

namespace {

using namespace orvane;

constexpr int kFolders = 50;
constexpr int kMembers = 2000;
constexpr int kRuns = 3;  // the best of these is reported

std::string FolderName(int i) {
    return "F" + std::to_string(i);
}

void WriteGame(const testkit::GameDir& dir) {
    std::vector<testkit::FolderLayout> folders;
    for (int i = 0; i < kFolders; ++i) {
        folders.push_back({1, 0, FolderName(i)});
        testkit::WriteLargeFolder(dir, FolderName(i), kMembers);
    }
    dir.Write("x.xarc", testkit::BuildRootArchive(folders));
    dir.Write("Static/Static.xarc", testkit::BuildXarc({{"s.txt", "s"}}));
}

// Services whose pending events are the application's: the view repaints during a search.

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

// The game's core with a quiet host; when shown, also a view of the tree and a status line,
// which repaint whenever the search lets pending events run.
struct Game {
    Game(const GameLocation& location, bool shown) : browser(tree, location, notices, host) {
        browser.OpenGame();
        if (!shown) return;
        view.setModel(&tree);
        view.setUniformRowHeights(true);
        view.resize(400, 700);
        view.setExpanded(tree.IndexOf(tree.firstTopLevel()), true);
        view.show();
        status.show();
        QApplication::processEvents();
    }
    NodeTree tree;
    QuietHost host;
    CollectedNotices notices;
    GameBrowser browser;
    QTreeView view;
    QLabel status;
};

// Reads every top-level folder into the tree in turn, each taking the place of the one before
// as in a search: the reading a search cannot do without.
double ReadEveryFolder(const GameLocation& location) {
    double best = 1e100;
    for (int run = 0; run < kRuns; ++run) {
        Game game(location, /*shown=*/false);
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

struct SearchFigures {
    double milliseconds = 1e100;
    int eventRuns = 0;
};

// A search for a word that is nowhere, down from the root with tag texts, each in a new game;
// in a shown game the status line follows the top-level folders.
SearchFigures Search(const GameLocation& location, bool shown, std::chrono::milliseconds interval) {
    SearchFigures best;
    FindOptions options;
    options.word = "no such word";
    for (int run = 0; run < kRuns; ++run) {
        Game game(location, shown);
        Finder finder(game.browser);
        int pauses = 0;
        finder.SetPause([&pauses] {
            ++pauses;
            QApplication::processEvents();
        });
        finder.SetPauseInterval(interval);
        if (shown) {
            finder.SetTopFolderObserver([&game](const Node& folder) {
                game.status.setText("Searching " + DecodeText(folder.text()) + "...");
            });
        }
        QElapsedTimer timer;
        timer.start();
        FindResult result = finder.FindNode(options, nullptr);
        double ms = Milliseconds(timer);
        if (result.end != FindEnd::NotFound || !game.notices.kept().empty()) {
            std::fprintf(stderr, "the search ended unexpectedly\n");
            std::exit(1);
        }
        if (ms < best.milliseconds) best = {ms, pauses};
    }
    return best;
}

// The offscreen platform warns about window hints it cannot pass on; the figures are what this
// program prints.
void QuietWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtWarningMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietWarnings);
    QApplication app(argc, argv);
    testkit::GameDir game;
    WriteGame(game);
    GameLocation location;
    location.installFolder = game.path();
    constexpr std::chrono::milliseconds kPaced(8), kEveryNode(0);

    // "find search" runs the search in a view alone, for profiling.
    if (argc == 2 && std::string(argv[1]) == "search") {
        std::printf("search: %.1f ms\n", Search(location, true, kPaced).milliseconds);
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
    const SearchFigures headless = Search(location, false, kPaced);
    const SearchFigures paced = Search(location, true, kPaced);
    const SearchFigures everyNode = Search(location, true, kEveryNode);

    std::printf("find: %d folders x %d members, best of %d runs, wall milliseconds\n", kFolders,
                kMembers, kRuns);
    std::printf("  read every directory and resource tree (%.1f MB)     %9.1f\n",
                static_cast<double>(bytes) / 1e6, read);
    std::printf("  read every folder into the tree, one after another     %9.1f\n", readFolders);
    std::printf("  search that finds nothing, without a window            %9.1f\n",
                headless.milliseconds);
    std::printf("  search that finds nothing, the tree shown              %9.1f\n",
                paced.milliseconds);
    std::printf("    (pending events ran %d times, at most every 8 ms)\n", paced.eventRuns);
    std::printf("  the same with pending events after every node          %9.1f\n",
                everyNode.milliseconds);
    std::printf("ratio search / reading the bytes: %.0f; search / reading into the tree: %.2f\n",
                paced.milliseconds / read, paced.milliseconds / readFolders);
    return 0;
}
