#pragma once

#include <cstddef>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "gamedata/node_tree.h"
#include "gamedata/xrc_reader.h"

namespace orvane {

class GameBrowser;

// Shared by both resource-tree loaders.
namespace xrc_common {

// The next name to try when a text key is taken: a last digit 2 to 8 steps up, anything else
// gets "2" appended.
std::string NextTextName(const std::string& name);

// Names for text keys, which step (NextTextName) while their key is taken. Each name's
// candidates are remembered for the rest of a load, so that thousands of records of one name do
// not each try every taken candidate again; candidates whose keys become free again are offered
// first, so a record still gets the first free one.
class TextNames {
public:
    // keyOf gives a candidate name's key.
    explicit TextNames(std::function<std::string(const std::string&)> keyOf);

    // Runs place(candidate) on the name's candidates in order until it answers true; place
    // answers false when the candidate's key is taken.
    void Place(const std::string& name, const std::function<bool(const std::string&)>& place);
    // A key that is free again.
    void Freed(const std::string& key);

private:
    struct Candidate {
        std::size_t index;
        std::string name;
        bool operator>(const Candidate& other) const { return index > other.index; }
    };
    struct Sequence {
        std::size_t next = 0;  // the candidates before it were taken when tried
        std::string nextName;
        std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> freed;
    };
    struct Tried {
        std::string base;
        Candidate candidate;
    };

    std::function<std::string(const std::string&)> keyOf_;
    std::unordered_map<std::string, Sequence> sequences_;  // by the record's own name
    std::unordered_multimap<std::string, Tried, KeyHash, KeyEqual> tried_;  // by candidate key
};

// What both loaders start from: the archive folder, the keys it gives, and a reader over the
// resource tree member.
struct XrcLoad {
    // Locates the member's archive file; throws when it is not there.
    XrcLoad(GameBrowser& browser, Node* xrcMember);

    std::string Member(const std::string& name) const { return archiveKey + "|" + name; }
    std::string Loose(const std::string& name) const { return archiveFolder + "xarc\\" + name; }
    std::string TextKey(const std::string& name) const { return archiveKey + "|" + name + ".txt"; }

    GameBrowser& browser;
    NodeTree& tree;
    Node* xrcMember;
    Node* folder;
    std::string archiveKey;
    std::string archiveFolder;
    XrcReader reader;
};

// Runs load in the busy state, then applies the special names and removes the resource tree's
// member. An error is reported under operation; false then.
bool RunXrcLoad(GameBrowser& browser, Node* xrcMember, const char* operation,
                Relation specialRelation, const std::function<void(XrcLoad&)>& load);

// The sub-archive key of a type-3 record: D & HH "\" HH ".xarc" from the index's low byte.
std::string SubArchiveKey(const std::string& archiveFolder, int index);

}  // namespace xrc_common
}  // namespace orvane
