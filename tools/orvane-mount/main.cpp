// orvane-mount: the game as a read-only folder, for every program on the system to open.
#include <linux/magic.h>
#include <sys/vfs.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "base/text_codec.h"
#include "fuse_glue.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_search.h"
#include "gamedata/node_tree.h"
#include "mount_arguments.h"
#include "mounted_game.h"
#include "platform/recording_services.h"

namespace {

using namespace orvane;

void Say(const std::string& line) {
    std::fprintf(stderr, "orvane-mount: %s\n", line.c_str());
}

void SayMessages(RecordingServices& services) {
    for (const MessageRequest& request : services.messages) Say(MessageLine(request));
    services.messages.clear();
}

// The game's files are read from the current folder when nothing names a folder; the mount
// leaves the current folder once it runs in the background, so the folder is named.
void AnchorToCurrentFolder(GameLocation& location) {
    if (!location.installFolder.empty()) return;
    std::error_code ec;
    const std::string current = std::filesystem::current_path(ec).string();
    if (!ec) location.installFolder = current + "/";
}

bool IsMemoryBacked(const QString& folder) {
    struct statfs info {};
    const QFileInfo file(folder);
    return file.isDir() && file.isWritable() &&
           ::statfs(folder.toLocal8Bit().constData(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

// Conversions are written here and read straight back: a memory-backed folder (the user's
// runtime folder, /dev/shm) where there is one.
std::unique_ptr<QTemporaryDir> MakeScratchFolder() {
    QString base = QDir::tempPath();
    for (const QString& candidate :
         {qEnvironmentVariable("XDG_RUNTIME_DIR"), QString("/dev/shm")}) {
        if (!candidate.isEmpty() && IsMemoryBacked(candidate)) {
            base = candidate;
            break;
        }
    }
    auto folder = std::make_unique<QTemporaryDir>(base + "/orvane-mount-XXXXXX");
    if (!folder->isValid()) return nullptr;
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<mount::MountArguments> args =
        mount::ParseMountArguments(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!args) {
        Say(error);
        std::fputs(mount::kMountUsage, stderr);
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
    RecordingServices services;
    QuietHost host(/*fileMode=*/!args->scriptMode);
    GameBrowser browser(tree, location, services, host);
    browser.OpenGame();
    SayMessages(services);
    if (host.closed() || tree.Find(kRootArchive) == nullptr) return 1;

    const std::unique_ptr<QTemporaryDir> scratch = MakeScratchFolder();
    if (scratch == nullptr) {
        Say("no scratch folder for conversions in " + QDir::tempPath().toStdString());
        return 1;
    }
    mount::MountOptions options;
    options.raw = args->raw;
    options.memoryLimit = args->memoryLimit;
    options.scratchFolder = scratch->path().toStdString() + "/";
    mount::MountedGame game(browser, services, options, Say);
    return mount::ServeMount(game, *args);
}
