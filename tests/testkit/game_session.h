#pragma once

#include <string>
#include <vector>

#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node_tree.h"
#include "platform/error_report.h"
#include "testkit/archives.h"
#include "testkit/fake_platform.h"
#include "testkit/game_dir.h"

namespace orvane::testkit {

// A window stand-in that records what the tree logic asked of it.
class RecordingHost : public BrowserHost {
public:
    void Wait(bool isBusy) override {
        waits.push_back(isBusy);
        busy = isBusy;
    }
    void SetProgress(double percent) override { progress.push_back(percent); }
    bool FileModeChecked() const override { return fileMode; }
    void SetTreeVisible(bool visible) override { treeVisible = visible; }
    void ReleasePanes() override { ++paneReleases; }
    void CloseProgram() override { ++closes; }
    void GameOpened() override {}

    bool fileMode = true;
    bool busy = false;
    bool treeVisible = true;
    int paneReleases = 0;
    int closes = 0;
    std::vector<bool> waits;
    std::vector<double> progress;
};

// A game in a temporary folder (the install folder) with a tree, a recording host and fake
// platform services around one GameBrowser.
struct GameSession {
    explicit GameSession(bool fileMode = true);

    // Writes a file of the game ("\" or "/" between names).
    void Write(const std::string& relative, const std::string& bytes) {
        dir.Write(relative, bytes);
    }
    void OpenGame() { browser.OpenGame(); }
    // Expands the node as the user does; fails the test when the key is absent.
    Node& Expand(const std::string& key);
    void Collapse(const std::string& key);
    // "title: text" of every message box so far.
    std::vector<std::string> Boxes() const { return services.MessageLines(); }

    GameDir dir;
    GameLocation location;
    NodeTree tree;
    FakePlatformServices services;
    NoticeBoxes notices{services};  // what the browser tells, as the window's boxes
    RecordingHost host;
    GameBrowser browser;
};

// The descendants of the node with the key, one line each in pre-order, indented two spaces
// per level below it: "key ; text ; image ; expandedImage ; tag ; flags", bytes written as
// the tree listing writes them ("\\" for a backslash, "\0" for NUL, "\xHH" outside ASCII).
std::string Subtree(const NodeTree& tree, const std::string& key);
// The same line for one node, without indentation.
std::string NodeLine(const Node& node);

// The member tag that the archive listing gives member index of an archive made by BuildXarc,
// computed from the directory layout: data offset 12 + the directory's size, then the sizes.
std::string ExpectedMemberTag(const std::vector<Member>& members, std::size_t index);

// Replaces every "{name}" in text by the escaped member tag of the member called name.
std::string WithMemberTags(std::string text, const std::vector<Member>& members);

}  // namespace orvane::testkit
