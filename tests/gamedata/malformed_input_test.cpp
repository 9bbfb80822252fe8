// Damaged game files never crash the tree: every truncation and many byte changes of a root
// archive and of an archive with a rich resource tree end in a usable tree and at most one
// error box per operation.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/archives.h"
#include "testkit/game_session.h"
#include "testkit/resource_tree_games.h"

namespace orvane {
namespace {

using testkit::GameSession;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every truncation, and every byte replaced by three values that make lengths and counts
// negative, large or zero.
std::vector<std::string> Damaged(const std::string& good) {
    std::vector<std::string> variants;
    for (std::size_t size = 0; size < good.size(); ++size) variants.push_back(good.substr(0, size));
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (char value : {'\xFF', '\x80', '\x00'}) {
            if (good[at] == value) continue;
            std::string bytes = good;
            bytes[at] = value;
            variants.push_back(bytes);
        }
    }
    return variants;
}

// Every node reachable from the top is in the key index, and each child count is right.
std::size_t CountNodes(const Node* first) {
    std::size_t count = 0;
    for (const Node* n = first; n != nullptr; n = n->next()) {
        int children = 0;
        for (const Node* c = n->child(); c != nullptr; c = c->next()) ++children;
        EXPECT_EQ(n->children(), children);
        count += 1 + CountNodes(n->child());
    }
    return count;
}

void ExpectUsable(GameSession& game, std::size_t allowedBoxes) {
    EXPECT_FALSE(game.host.busy);
    EXPECT_LE(game.services.messages.size(), allowedBoxes);
    EXPECT_EQ(CountNodes(game.tree.firstTopLevel()), game.tree.size());
}

TEST(MalformedInput, DamagedResourceTreeArchivesNeverBreakTheTree) {
    for (bool fileMode : {true, false}) {
        SCOPED_TRACE(fileMode ? "file mode" : "script mode");
        GameSession game(fileMode);
        testkit::WriteEveryRecordGame(game);
        const std::string good = ReadFile(game.dir.path() + "A/A.xarc");
        for (const std::string& bytes : Damaged(good)) {
            game.Write("A/A.xarc", bytes);
            game.OpenGame();
            game.services.messages.clear();
            game.Expand("A\\A.xarc");
            ExpectUsable(game, 1);
            if (HasFailure()) {
                ADD_FAILURE() << "with archive " << testing::PrintToString(bytes);
                return;
            }
        }
    }
}

TEST(MalformedInput, DamagedRootArchivesNeverBreakTheTree) {
    GameSession game;
    const std::string good = testkit::BuildRootArchive({{1, 0, "A"}, {2, 0x1A, "B"}, {1, 0, "C"}});
    for (const std::string& bytes : Damaged(good)) {
        game.Write("x.xarc", bytes);
        game.services.messages.clear();
        game.OpenGame();
        ExpectUsable(game, 1);
        ASSERT_NE(game.tree.Find("x.xarc"), nullptr);
        if (HasFailure()) {
            ADD_FAILURE() << "with root archive " << testing::PrintToString(bytes);
            return;
        }
    }
}

}  // namespace
}  // namespace orvane
