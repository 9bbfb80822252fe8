// Expanding and collapsing folders: archives read on demand, one top-level folder with content
// at a time, sub-archives, the root reloading the game, and a missing archive.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/archives.h"
#include "testkit/game_session.h"
#include "testkit/resource_tree_games.h"

namespace orvane {
namespace {

using testkit::BuildRootArchive;
using testkit::BuildXarc;
using testkit::BuildXrc;
using testkit::GameSession;
using testkit::Record;

// A tag of one NUL byte is what a folder holds once it has been reset to wait for its archive to
// be read again.
const std::string kPending(1, '\0');

// Follows the first child and then each next sibling, so an empty folder gives an empty vector and
// the order matches the tree's.
std::vector<std::string> ChildTexts(const GameSession& game, const std::string& key) {
    std::vector<std::string> texts;
    for (const Node* n = game.tree.Item(key).child(); n != nullptr; n = n->next()) {
        texts.push_back(n->text());
    }
    return texts;
}

using Texts = std::vector<std::string>;

// Folders A and B; A's resource tree names the sub-archive 04 beside it (script mode).
struct TwoFolders : GameSession {
    // Every file is written before OpenGame, so the game opens on the full set; nothing is
    // expanded until a test asks.
    TwoFolders() : GameSession(/*fileMode=*/false) {
        Write("x.xarc", BuildRootArchive({{1, 0, "A"}, {1, 0, "B"}}));
        Write("Static/Static.xarc", BuildXarc({{"s.txt", "s"}}));
        testkit::XrcRecordLayout cellar = Record(3, 0, "Cellar", testkit::xrcdata::SubArchive());
        // Index 4 ties the record to the folder 04 written below, whose key A\04\04.xarc the
        // sub-archive test expands.
        cellar.index = 4;
        Write("A/A.xarc",
              BuildXarc({{"A.xrc", BuildXrc(Record(1, 0, "A", "", {cellar}))}, {"a.txt", "a"}}));
        Write("A/04/04.xarc", BuildXarc({{"inner.txt", "i"}}));
        Write("B/B.xarc", BuildXarc({{"b.txt", "b"}}));
        OpenGame();
    }
};

// Expanding B resets A to a single "null" placeholder child, the pending tag and a collapsed
// state; the loaded-folder pointer follows each top-level expansion.
TEST(TreeExpansion, OnlyOneTopLevelFolderKeepsItsContent) {
    TwoFolders game;
    game.Expand("A\\A.xarc");
    EXPECT_EQ(ChildTexts(game, "A\\A.xarc"), (Texts{"a.txt", "Cellar"}));
    EXPECT_EQ(game.browser.loadedTopFolder(), &game.tree.Item("A\\A.xarc"));

    game.Expand("B\\B.xarc");
    const Node& a = game.tree.Item("A\\A.xarc");
    EXPECT_EQ(ChildTexts(game, "A\\A.xarc"), (Texts{"null"}));
    EXPECT_EQ(a.child()->key(), "A\\A.xarc|null");
    EXPECT_EQ(a.tag(), kPending);
    EXPECT_FALSE(a.expanded());
    EXPECT_EQ(ChildTexts(game, "B\\B.xarc"), (Texts{"b.txt"}));
    EXPECT_TRUE(game.tree.Item("B\\B.xarc").expanded());
    EXPECT_EQ(game.browser.loadedTopFolder(), &game.tree.Item("B\\B.xarc"));

    // Opening A again reads its archive anew and discards B's content.
    game.Expand("A\\A.xarc");
    EXPECT_EQ(ChildTexts(game, "A\\A.xarc"), (Texts{"a.txt", "Cellar"}));
    EXPECT_EQ(ChildTexts(game, "B\\B.xarc"), (Texts{"null"}));
    EXPECT_EQ(game.tree.Item("B\\B.xarc").tag(), kPending);
    EXPECT_TRUE(game.Boxes().empty());
}

// Rewriting A's archive while it is loaded shows that collapsing and expanding keeps the children
// already in the tree: "changed.txt" never appears.
TEST(TreeExpansion, CollapsingAndReopeningTheLoadedFolderDoesNotReadItAgain) {
    TwoFolders game;
    game.Expand("A\\A.xarc");
    game.Write("A/A.xarc", BuildXarc({{"changed.txt", "c"}}));
    game.Collapse("A\\A.xarc");
    EXPECT_FALSE(game.tree.Item("A\\A.xarc").expanded());
    game.Expand("A\\A.xarc");
    EXPECT_EQ(ChildTexts(game, "A\\A.xarc"), (Texts{"a.txt", "Cellar"}));
    EXPECT_TRUE(game.tree.Item("A\\A.xarc").expanded());
}

// A sub-archive loads beside its top-level folder and ends with an empty tag, while A stays the
// loaded folder.
TEST(TreeExpansion, ASubArchiveIsReadWithoutTouchingItsTopLevelFolder) {
    TwoFolders game;
    game.Expand("A\\A.xarc");
    game.Expand("A\\04\\04.xarc");
    EXPECT_EQ(ChildTexts(game, "A\\04\\04.xarc"), (Texts{"inner.txt"}));
    EXPECT_EQ(game.tree.Item("A\\04\\04.xarc").tag(), "");
    EXPECT_EQ(ChildTexts(game, "A\\A.xarc"), (Texts{"a.txt", "Cellar"}));
    EXPECT_EQ(game.browser.loadedTopFolder(), &game.tree.Item("A\\A.xarc"));

    // A fixed-folder expansion resets the loaded folder with its sub-archives.
    game.Expand("Static\\Static.xarc");
    // Unlike a top-level folder, which falls back to a placeholder, the sub-archive's node is
    // removed outright.
    EXPECT_EQ(game.tree.Find("A\\04\\04.xarc"), nullptr);
    EXPECT_EQ(game.browser.loadedTopFolder(), &game.tree.Item("Static\\Static.xarc"));
}

TEST(TreeExpansion, CollapsingTheRootOpensTheGameAgain) {
    TwoFolders game;
    game.Expand("A\\A.xarc");
    // Collapsing B leaves A's loaded children in place.
    game.Collapse("B\\B.xarc");  // any other node: nothing beyond hiding its children
    EXPECT_NE(game.tree.Find("A\\A.xarc|a.txt"), nullptr);

    // Collapsing the root clears the loaded folder, resets A to pending and leaves the root
    // expanded; the pane release count is checked as 2.
    game.Collapse("x.xarc");
    EXPECT_EQ(game.browser.loadedTopFolder(), nullptr);
    EXPECT_EQ(game.tree.Find("A\\A.xarc|a.txt"), nullptr);
    EXPECT_EQ(ChildTexts(game, "A\\A.xarc"), (Texts{"null"}));
    EXPECT_EQ(game.tree.Item("A\\A.xarc").tag(), kPending);
    EXPECT_TRUE(game.tree.Item("x.xarc").expanded());
    EXPECT_EQ(game.host.paneReleases, 2);
}

// Loose files are matched ignoring case through folder listings kept for one load: a file
// that appears, or changes its spelling, before the folder is opened again is seen then.
TEST(TreeExpansion, EachLoadSeesTheLooseFilesAsTheyAreOnDiskThen) {
    GameSession game(/*fileMode=*/true);
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}, {1, 0, "B"}}));
    game.Write("B/B.xarc", BuildXarc({{"b.txt", "b"}}));
    auto sound = [](const char* name, const char* file) {
        return Record(16, 0, name, testkit::xrcdata::Counted(file));
    };
    game.Write("A/A.xarc",
               BuildXarc({{"A.xrc",
                           BuildXrc(Record(1, 0, "A", "",
                                           {sound("One", "ONE.ISS"), sound("Two", "TWO.ISS")}))}}));
    game.Write("A/xarc/one.iss", testkit::MonoSoundEntry());
    game.OpenGame();
    // Expands A, writes 'g' for each of the two loose-file nodes shown grey and '-' otherwise,
    // then expands B so the next call reads A afresh.
    auto greys = [&game] {
        game.Expand("A\\A.xarc");
        std::string flags;
        for (const char* key : {"A\\xarc\\ONE.ISS", "A\\xarc\\TWO.ISS"}) {
            flags += game.tree.Item(key).grey() ? 'g' : '-';
        }
        game.Expand("B\\B.xarc");  // resets A
        return flags;
    };
    // Only one.iss exists, so ONE.ISS is matched despite its case and TWO.ISS is grey.
    EXPECT_EQ(greys(), "-g");
    std::filesystem::remove(game.dir.path() + "A/xarc/one.iss");
    game.Write("A/xarc/Two.Iss", testkit::MonoSoundEntry());
    // After one.iss is removed and Two.Iss written, the next load sees the swap.
    EXPECT_EQ(greys(), "g-");
    game.Write("A/xarc/One.iSS", testkit::MonoSoundEntry());
    // The game is reopened between writing One.iSS and the next load, which then finds both files
    // in their new spellings.
    game.Collapse("x.xarc");  // the game opened anew
    EXPECT_EQ(greys(), "--");
    EXPECT_TRUE(game.Boxes().empty());
}

TEST(TreeExpansion, AFolderWhoseArchiveIsMissingSaysFileNotFoundOnce) {
    TwoFolders game;
    std::filesystem::remove(game.dir.path() + "B/B.xarc");
    // With B's archive removed, expanding B shows one message naming the full path.
    Node& b = game.Expand("B\\B.xarc");
    EXPECT_EQ(
        game.Boxes(),
        (std::vector<std::string>{"OpenXarc: File not Found: " + game.dir.path() + "B/B.xarc"}));
    EXPECT_EQ(game.services.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(b.children(), 0);
    EXPECT_EQ(b.tag(), "");
    // The failed folder still ends expanded, empty, with its pending tag cleared, and counts as
    // the loaded folder.
    EXPECT_TRUE(b.expanded());
    EXPECT_EQ(game.browser.loadedTopFolder(), &b);

    game.Collapse("B\\B.xarc");
    game.Expand("B\\B.xarc");
    // Because it stays loaded, collapsing and expanding it again reads nothing and adds no second
    // message.
    EXPECT_EQ(game.Boxes().size(), 1u);
}

// The view hears of a folder's load as one removal of the placeholder and one insertion.
TEST(TreeExpansion, ALoadOfManyMembersReachesTheViewInOneInsertion) {
    GameSession game(/*fileMode=*/false);
    std::vector<testkit::Member> members;
    testkit::XrcRecordLayout root = Record(1, 0, "root", "");
    // Each of the 3000 type 32 records names its own member file, so A's folder ends with 3000
    // children.
    for (int i = 0; i < 3000; ++i) {
        std::string name = "m" + std::to_string(i) + ".txt";
        members.push_back({name, "x"});
        root.children.push_back(
            Record(32, 0, "Entry " + std::to_string(i), testkit::xrcdata::Counted(name)));
    }
    members.push_back({"A.xrc", BuildXrc(root)});
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    game.Write("A/A.xarc", BuildXarc(members));
    game.OpenGame();
    QTreeView view;
    view.setModel(&game.tree);
    // The spies count the model's row signals during the expand only, since they are set up after
    // OpenGame.
    QSignalSpy inserted(&game.tree, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&game.tree, &QAbstractItemModel::rowsRemoved);
    game.Expand("A\\A.xarc");
    EXPECT_EQ(game.tree.Item("A\\A.xarc").children(), 3000);
    EXPECT_EQ(inserted.count(), 1);
    // The single removal is the "null" placeholder going away.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(game.Boxes().empty());
}

}  // namespace
}  // namespace orvane
