#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/node_tree.h"
#include "gamedata/text_names.h"
#include "gamedata/xrc_reader.h"

namespace orvane {

class GameBrowser;

// Shared by both resource-tree loaders.
namespace xrc_common {

// What both loaders start from: the archive folder, the keys it gives, and a reader over the
// resource tree member.
struct XrcLoad {
    // Locates the member's archive file; throws when it is not there.
    XrcLoad(GameBrowser& browser, Node* xrcMember);

    std::string Member(const std::string& name) const { return archiveKey + "|" + name; }
    std::string Loose(const std::string& name) const { return archiveFolder + "xarc\\" + name; }
    std::string TextKey(const std::string& name) const { return archiveKey + "|" + name + ".txt"; }
    // Gives the record's text a key through names; a record whose names are spent is noted for
    // the report at the end of the load, which goes on without its text key.
    void PlaceText(const XrcRecord& record, const std::string& name,
                   const std::function<bool(const std::string&)>& place);
    // What was given up, for the report; "" when nothing was.
    std::string GivenUp() const;

    GameBrowser& browser;
    NodeTree& tree;
    Node* xrcMember;
    Node* folder;
    std::string archiveKey;
    std::string archiveFolder;
    XrcReader reader;
    TextNames textNames{[this](const std::string& name) { return TextKey(name); }};

private:
    std::string firstGivenUp_;
    std::size_t givenUp_ = 0;
};

// Runs load in the busy state, then applies the special names and removes the resource tree's
// member. An error is reported under operation; false then.
bool RunXrcLoad(GameBrowser& browser, Node* xrcMember, const char* operation,
                Relation specialRelation, const std::function<void(XrcLoad&)>& load);

// The sub-archive key of a type-3 record: D & HH "\" HH ".xarc" from the index's low byte.
std::string SubArchiveKey(const std::string& archiveFolder, int index);

}  // namespace xrc_common
}  // namespace orvane
