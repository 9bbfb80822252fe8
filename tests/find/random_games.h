#pragma once

#include <string>
#include <vector>

namespace orvane::testkit {
struct GameSession;
}

namespace orvane::findtest {

// Writes a small game made at random from the seed: named and numbered top-level folders (some
// missing, some empty), members, texts, sound captions, raw records with NULs in their data,
// records tagged like an unread folder, sub-archives present and missing. Its captions and
// texts are made of a few words in mixed case, some with accented capitals.
void WriteRandomGame(testkit::GameSession& game, unsigned seed);

// One node of the game as the search sees it.
struct SeenNode {
    std::string key;
    std::string caption;
    std::string tagText;                 // what follows the tag's first NUL
    std::vector<std::string> ancestors;  // keys, from the root down
};

// Every node of the game in pre-order with every archive folder opened, found by opening the
// folders one by one as a user would, independently of the search's own walk.
std::vector<SeenNode> EveryNode(testkit::GameSession& game);

}  // namespace orvane::findtest
