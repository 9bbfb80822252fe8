// The program never writes into the game's folder: the whole flow, saving every folder
// elsewhere included, runs on a demo game that is read-only, and every file under it is byte
// for byte and time for time as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/tree_commands.h"
#include "app/demo_window.h"
#include "app/save_all_answer.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Every entry under a folder: its kind, bytes and modification time, by path.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::ostringstream line;
        line << static_cast<int>(entry.status().type()) << ' '
             << entry.last_write_time().time_since_epoch().count() << ' ';
        if (entry.is_regular_file()) line << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        entries[entry.path().string()] = line.str();
    }
    return entries;
}

void SetWritable(const std::string& folder, bool writable) {
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto change = writable ? fs::perm_options::add : fs::perm_options::remove;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        fs::permissions(entry.path(), write, change);
    }
    fs::permissions(folder, write, change);
}

// Keys of the subtree below node, in pre-order.
std::vector<std::string> KeysBelow(const Node& node) {
    std::vector<std::string> keys;
    std::vector<const Node*> stack{node.child()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n == nullptr) continue;
        keys.push_back(n->key());
        stack.push_back(n->next());
        stack.push_back(n->child());
    }
    return keys;
}

int FilesIn(const std::string& folder) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) ++count;
    }
    return count;
}

class ReadOnlyGame : public ::testing::Test, protected apptest::DemoWindow {
protected:
    ReadOnlyGame() { window->settings().saveAllChoices = "11111"; }  // everything, sub-folders too
    ~ReadOnlyGame() override { SetWritable(game.path(), true); }     // so that it can be removed

    // Save All Files of a folder (when it has entries) into out, a writable folder elsewhere.
    void SaveAllInto(const std::string& folder, const std::string& out) {
        if (Item(folder).children() == 0) return;
        fs::create_directories(out);
        services.saveFolder = out;
        apptest::AnswerSaveAllDialog("bSave");
        window->menus().tree->ShowForRightClick(&Item(folder), {});
        window->menus().tree->Item(TreeCommands::kSaveAll)->trigger();
        window->menus().tree->menu()->hide();
    }

    const std::string saved = env.currentFolder() + "saved/";

    // Opens the top-level folder and every folder and texture set inside it, then activates
    // every node under it.
    void OpenAndActivateEverything(const std::string& topFolder) {
        NodeTree& tree = window->tree();
        Expand(topFolder);
        std::set<std::string> expanded;
        for (bool opened = true; opened;) {
            opened = false;
            for (const std::string& key : KeysBelow(Item(topFolder))) {
                Node& node = Item(key);
                bool unread = node.child() != nullptr && node.child()->text() == kPlaceholderText;
                if (unread && expanded.insert(key).second) {
                    window->browser().NodeExpand(&node);
                    opened = true;
                    break;  // the subtree changed: walk it again
                }
            }
        }
        for (const std::string& key : KeysBelow(Item(topFolder))) {
            if (Node* node = tree.Find(key)) window->activation().NodeClick(node);
        }
    }
};

TEST_F(ReadOnlyGame, TheWholeFlowInBothModesLeavesEveryGameFileAsItWas) {
    const auto before = Snapshot(game.path());
    SetWritable(game.path(), false);
    for (const char* mode : {"File Mode", "Script Mode"}) {
        SCOPED_TRACE(mode);
        ChooseViewMode(mode);
        std::vector<std::string> topFolders;
        for (const Node* n = Item(kRootArchive).child(); n != nullptr; n = n->next()) {
            topFolders.push_back(n->key());
        }
        ASSERT_GE(topFolders.size(), 2u);
        for (const std::string& folder : topFolders) OpenAndActivateEverything(folder);
        for (std::size_t i = 0; i < topFolders.size(); ++i) {
            SaveAllInto(topFolders[i], saved + mode + "/" + std::to_string(i) + "/");
        }
        EXPECT_GE(FilesIn(saved + mode), 40);
    }
    EXPECT_FALSE(services.opened.empty());  // the walk reached the videos, deep in the tree
    window->close();
    SetWritable(game.path(), true);
    EXPECT_EQ(Snapshot(game.path()), before);
}

}  // namespace
}  // namespace orvane
