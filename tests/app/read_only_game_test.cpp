// The program never writes into the game's folder: the whole flow, saving every folder
// elsewhere included, runs on a demo game that nobody can write, root included, and every file
// under it is byte for byte and time for time as before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
#include "testkit/machine_needs.h"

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

// Whether a new file can be made in the folder, and in each folder below it.
bool SomeFolderTakesANewFile(const std::string& folder) {
    std::vector<std::string> folders{folder};
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_directory()) folders.push_back(entry.path().string());
    }
    for (const std::string& f : folders) {
        const std::string probe = f + "/write-probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            return true;
        }
    }
    return false;
}

// Keeps everyone from writing into a folder while it lives. Permissions do not stop root, so
// as root the folder is mounted onto itself read-only (which takes CAP_SYS_ADMIN); anyone
// else loses the write permission. Says why, when the folder could not be made unwritable.
class UnwritableFolder {
public:
    explicit UnwritableFolder(std::string folder) : folder_(std::move(folder)) {
        if (::geteuid() != 0) {
            SetWritable(folder_, false);
            permissionsRemoved_ = true;
        } else if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            failure_ = std::string("root cannot bind-mount the game folder read-only: ") +
                       std::strerror(errno);
            return;
        } else {
            mounted_ = true;
            if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                        nullptr) != 0) {
                failure_ = std::string("root cannot remount the game folder read-only: ") +
                           std::strerror(errno);
                return;
            }
        }
        if (SomeFolderTakesANewFile(folder_)) failure_ = "a new file can still be made in it";
    }
    ~UnwritableFolder() {
        // Detached even while the program holds game files open; the folder is the same below.
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        if (permissionsRemoved_) SetWritable(folder_, true);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // "" when nobody can write into the folder.
    const std::string& failure() const { return failure_; }

private:
    std::string folder_;
    bool mounted_ = false;
    bool permissionsRemoved_ = false;
    std::string failure_;
};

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
            if (Node* node = tree.Find(key)) window->activation().ActivateNode(node);
        }
    }
};

TEST_F(ReadOnlyGame, TheWholeFlowInBothModesLeavesEveryGameFileAsItWas) {
    const auto before = Snapshot(game.path());
    UnwritableFolder unwritable(game.path());
    if (!unwritable.failure().empty()) {
        SKIP_OR_FAIL_IN_CI("the game could not be made unwritable: " << unwritable.failure());
    }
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
    EXPECT_EQ(Snapshot(game.path()), before);
}

}  // namespace
}  // namespace orvane
