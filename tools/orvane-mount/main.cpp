// orvane-mount: the game as a read-only folder, for every program on the system to open.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/text_codec.h"
#include "fuse_glue.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/game_search.h"
#include "gamedata/node_tree.h"
#include "mount_arguments.h"
#include "mount_point.h"
#include "mounted_game.h"
#include "platform/notice.h"

namespace {

using namespace orvane;

void Say(const std::string& line) {
    std::fprintf(stderr, "orvane-mount: %s\n", line.c_str());
}

void SayNotices(CollectedNotices& notices) {
    for (const Notice& notice : notices.Take()) Say(NoticeLine(notice));
}

// The game's files are read from the current folder when nothing names a folder; the mount
// leaves the current folder once it runs in the background, so the folder is named.
void AnchorToCurrentFolder(GameLocation& location) {
    if (!location.installFolder.empty()) return;
    std::error_code ec;
    const std::string current = std::filesystem::current_path(ec).string();
    if (!ec) location.installFolder = current + "/";
}

}  // namespace

int main(int argc, char** argv) {
    // Conversions of several MiB come and go all the time: each goes to a mapping of its own,
    // handed back whole when freed, so that the process shrinks again under --memory (left to
    // itself, the allocator raises this threshold after a few and keeps what was freed).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    std::string error;
    const std::optional<mount::MountArguments> args =
        mount::ParseMountArguments(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!args) {
        Say(error);
        std::fputs(mount::kMountUsage, stderr);
        return 2;
    }
    if (args->help) {
        std::fputs(mount::kMountUsage, stdout);
        return 0;
    }
    if (const std::string problem = mount::MountPointProblem(args->mountPoint); !problem.empty()) {
        Say(problem);
        return 2;
    }

    GameLocation location;
    GameSearch search;
    search.gameFolder = args->gameFolder;
    if (!FindGame(location, search)) {
        Say("the game was not found. " + DecodeText(DescribeGamePath(location)).toStdString());
        return 1;
    }
    AnchorToCurrentFolder(location);

    NodeTree tree;
    CollectedNotices notices;
    QuietHost host(/*fileMode=*/!args->scriptMode);
    GameBrowser browser(tree, location, notices, host);
    browser.OpenGame();
    SayNotices(notices);
    if (host.closed() || tree.Find(kRootArchive) == nullptr) return 1;

    mount::MountOptions options;
    options.raw = args->raw;
    options.memoryLimit = args->memoryLimit;
    mount::MountedGame game(browser, notices, options, Say);
    const int status = mount::ServeMount(game, *args);
    // What the mount read and converted goes with the process: freeing it piece by piece, tens
    // of thousands of pieces, would only keep the processor busy after the unmount.
    std::fflush(nullptr);
    std::_Exit(status);
}
