#pragma once

#include <string>
#include <vector>

#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"
#include "mounted_game.h"
#include "platform/notice.h"
#include "testkit/demo_game.h"
#include "testkit/fake_platform.h"
#include "testkit/game_dir.h"

namespace orvane::mount::test {

// A folder holding the demo game, written on first use.
const std::string& DemoGameFolder();

// A game of one folder "Broken" whose resource tree names three sounds, "Good", "Bad" and
// "Torn": the data of "bad.isn" runs past its entry, the header of "torn.isn" stops short.
void WriteBrokenGame(const testkit::GameDir& game);

struct SessionOptions {
    bool fileMode = true;
    bool raw = false;
    std::uint64_t memoryLimit = kDefaultMemoryLimit;
};

// A game in a temporary folder (which the test writes before Start) or the demo game,
// opened as the mount opens it, with the lines the mounted game reports.
struct MountSession {
    MountSession() { location.installFolder = game.path(); }

    // The demo game, written once for the whole test program (the mount never writes to it).
    void UseDemo() { location.installFolder = DemoGameFolder(); }
    MountedGame& Start(const SessionOptions& options = {});

    // The bytes of the file at path; fails the test when it cannot be opened or read.
    std::string Read(const std::string& path);
    std::vector<FolderEntry> List(const std::string& path);
    std::vector<std::string> Names(const std::string& path);
    // Every file below the root, in listing order.
    std::vector<std::string> AllFiles(const std::string& folder = "");

    testkit::GameDir game;
    GameLocation location;
    NodeTree tree;
    CollectedNotices notices;
    QuietHost host;
    GameBrowser browser{tree, location, notices, host};
    std::vector<std::string> reports;
    std::unique_ptr<MountedGame> mounted;
};

}  // namespace orvane::mount::test
