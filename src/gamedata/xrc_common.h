#pragma once

#include <cstddef>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "gamedata/node_tree.h"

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

    // Runs place(candidate) on the name's candidates in order until it does not fail for a
    // taken key.
    void Place(const std::string& name, const std::function<void(const std::string&)>& place);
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

// Runs step; a taken key skips the step (false), other errors go on.
bool SkipOnDuplicate(const std::function<void()>& step);

// The sub-archive key of a type-3 record: D & HH "\" HH ".xarc" from the index's low byte.
std::string SubArchiveKey(const std::string& archiveFolder, int index);

// Handles "Static.xrc", "1a.xrc" and "26.xrc" once a resource tree is loaded.
void ApplySpecialNames(GameBrowser& browser, Node* xrcMember, Relation specialRelation);

}  // namespace xrc_common
}  // namespace orvane
