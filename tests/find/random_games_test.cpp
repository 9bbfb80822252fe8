// The search compared with what it should find, worked out independently from a list of every
// node of the game in pre-order: on many games made at random, from several start nodes, in
// both directions and view modes, with and without case and tag texts.
#include "random_games.h"

#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <optional>
#include <random>

#include "base/text_codec.h"
#include "find/finder.h"
#include "gamedata/node_tree.h"
#include "testkit/game_session.h"

namespace orvane {
namespace {

using findtest::SeenNode;

// The result a search should give, worked out from the node list alone.
struct Expected {
    FindEnd end = FindEnd::NotFound;
    // tagStart is set only when the match lies in the tag text and not in the caption.
    std::string key;  // "" for no node
    std::optional<std::size_t> tagStart;
};

// Where the word lies in the text, compared as Qt compares lower-cased texts.
std::optional<std::size_t> Position(const std::string& text, const std::string& word,
                                    bool matchCase) {
    QString t = DecodeText(text);
    QString w = DecodeText(word);
    // With matchCase false both sides are lower-cased, so "ROOF" is found at 0 in "Roof". An empty
    // word is found at 0, so it matches the next node in order.
    if (!matchCase) {
        t = t.toLower();
        w = w.toLower();
    }
    qsizetype at = t.indexOf(w);
    if (at < 0) return std::nullopt;
    return static_cast<std::size_t>(at);
}

// Steps from the start by one in the chosen direction, so the start node itself is never tested.
// The caption is tested before the tag text, and the tag text only when tags are searched. A
// signed index lets the upward walk end at -1.
Expected Expect(const std::vector<SeenNode>& nodes, std::size_t start, const FindOptions& o) {
    const bool up = o.direction == FindDirection::Up;
    const long step = up ? -1 : 1;
    for (long i = static_cast<long>(start) + step; i >= 0 && i < static_cast<long>(nodes.size());
         i += step) {
        const SeenNode& node = nodes[static_cast<std::size_t>(i)];
        if (Position(node.caption, o.word, o.matchCase)) return {FindEnd::Match, node.key, {}};
        if (!o.searchTags) continue;
        if (auto at = Position(node.tagText, o.word, o.matchCase)) {
            return {FindEnd::Match, node.key, at};
        }
    }
    // Upward, a search that finds nothing reports the first node, the root. Starting up from index
    // 0 ends here at once.
    return {FindEnd::NotFound, up ? nodes.front().key : "", {}};
}

// Opens the folders above the node as a user would, and returns it.
Node* Reach(testkit::GameSession& game, const SeenNode& node) {
    // The search keeps only one top-level folder loaded, so a folder opened earlier may be back to
    // its placeholder. Each ancestor that is still unread (tag of one NUL, a child, no tag number)
    // is opened again before the start node is looked up.
    for (const std::string& key : node.ancestors) {
        Node* above = game.tree.Find(key);
        if (above == nullptr) return nullptr;
        if (above->tag() == std::string(1, '\0') && above->children() > 0 && !above->tagNumber())
            game.browser.NodeExpand(above);
    }
    return game.tree.Find(node.key);
}

// A loaded top-level folder is a child of the root whose tag is empty and that has children.
int LoadedTopFolders(const NodeTree& tree) {
    int loaded = 0;
    for (const Node* n = tree.firstTopLevel()->child(); n != nullptr; n = n->next()) {
        if (n->tag().empty() && n->children() > 0) ++loaded;
    }
    return loaded;
}

TEST(FindOnRandomGames, FindsWhatAWalkOverEveryNodeFinds) {
    const std::vector<std::string> words = {"", "roof", "R\xC9GION", "null", "zz"};
    for (bool fileMode : {true, false}) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) +
                         (fileMode ? " file mode" : " script mode"));
            testkit::GameSession game(fileMode);
            findtest::WriteRandomGame(game, seed);
            const std::vector<SeenNode> nodes = findtest::EveryNode(game);
            ASSERT_TRUE(game.Boxes().empty()) << game.Boxes().front();

            Finder finder(game.browser);
            finder.SetPauseInterval(std::chrono::milliseconds(0));
            std::mt19937 random(seed);
            // The first node, the last node and three drawn at random, possibly repeated. The list
            // is never empty, since it always holds the root and Static.
            std::vector<std::size_t> starts = {0, nodes.size() - 1};
            for (int i = 0; i < 3; ++i) starts.push_back(random() % nodes.size());

            for (std::size_t start : starts) {
                for (const std::string& word : words) {
                    // Bit 0 picks the upward direction, bit 1 matching case, bit 2 searching tags;
                    // variant 5, for example, searches upward, ignoring case, tags included.
                    for (int variant = 0; variant < 8; ++variant) {
                        FindOptions options;
                        options.word = word;
                        options.direction = variant & 1 ? FindDirection::Up : FindDirection::Down;
                        options.matchCase = variant & 2;
                        options.searchTags = variant & 4;
                        SCOPED_TRACE("from " + nodes[start].key + " for \"" + word + "\" variant " +
                                     std::to_string(variant));
                        // Reached again before every search, because the previous search may have
                        // unloaded the folder that holds the start.
                        Node* from = Reach(game, nodes[start]);
                        ASSERT_NE(from, nullptr);
                        const Expected expected = Expect(nodes, start, options);

                        FindResult r = finder.FindNode(options, from);
                        EXPECT_EQ(r.end, expected.end);
                        EXPECT_EQ(r.node ? r.node->key() : "", expected.key);
                        EXPECT_EQ(r.tagMatch ? std::optional(r.tagMatch->start) : std::nullopt,
                                  expected.tagStart);
                        EXPECT_TRUE(game.Boxes().empty());
                        EXPECT_LE(LoadedTopFolders(game.tree), 1);
                        // Cleared so that each search's check for message boxes sees only its own
                        // messages.
                        game.services.messages.clear();
                        // Stops at the first failure rather than repeating it over the remaining
                        // runs.
                        if (testing::Test::HasFailure()) return;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvane
