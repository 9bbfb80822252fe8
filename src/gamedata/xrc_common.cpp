#include "gamedata/xrc_common.h"

#include "base/game_error.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"

namespace orvane::xrc_common {

std::string NextTextName(const std::string& name) {
    if (!name.empty() && name.back() >= '2' && name.back() <= '8') {
        std::string next = name;
        ++next.back();
        return next;
    }
    return name + "2";
}

namespace {
constexpr std::size_t kLongestTextName = 1024;
}  // namespace

TextNames::TextNames(std::function<std::string(const std::string&)> keyOf)
    : keyOf_(std::move(keyOf)) {}

void TextNames::Place(const std::string& name,
                      const std::function<bool(const std::string&)>& place) {
    auto [entry, isNew] = sequences_.try_emplace(name);
    Sequence& sequence = entry->second;
    if (isNew) sequence.nextName = name;
    while (true) {
        Candidate candidate;
        if (!sequence.freed.empty()) {
            candidate = sequence.freed.top();
            sequence.freed.pop();
        } else {
            // Each step lengthens a name by one character at most every eight records: a name
            // this long means thousands of records share it, and their keys would grow without
            // end.
            if (sequence.nextName.size() > kLongestTextName) {
                throw GameError(kMalformedFile, "too many records are named \"" + name + "\"");
            }
            candidate = {sequence.next, sequence.nextName};
            tried_.emplace(keyOf_(candidate.name), Tried{name, candidate});
            ++sequence.next;
            sequence.nextName = NextTextName(sequence.nextName);
        }
        if (place(candidate.name)) return;
    }
}

void TextNames::Freed(const std::string& key) {
    auto [first, last] = tried_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        Sequence& sequence = sequences_.at(it->second.base);
        if (it->second.candidate.index < sequence.next) sequence.freed.push(it->second.candidate);
    }
}

std::string SubArchiveKey(const std::string& archiveFolder, int index) {
    std::string hex = HexFolderName(index & 0xFF);
    return archiveFolder + FolderKey(hex);
}

namespace {

void AddSpecialArchive(GameBrowser& browser, Node* xrcMember, Relation relation,
                       const std::string& key) {
    NodeTree& tree = browser.tree();
    if (tree.Find(key) != nullptr) return;  // already in the tree: nothing to add
    std::string name = browser.XarcName(key);
    if (name.empty()) return;
    Node* node = tree.Add(xrcMember, relation, key, name, images::kClosedFolder);
    browser.MakePendingFolder(node, /*checkFile=*/false);
}

// Handles "Static.xrc", "1a.xrc" and "26.xrc" once a resource tree is loaded.
void ApplySpecialNames(GameBrowser& browser, Node* xrcMember, Relation specialRelation) {
    const std::string& name = xrcMember->text();
    if (name == "Static.xrc") {
        browser.AddDirs(xrcMember);
    } else if (name == "1a.xrc") {
        AddSpecialArchive(browser, xrcMember, specialRelation, "1a\\04\\04.xarc");
    } else if (name == "26.xrc") {
        AddSpecialArchive(browser, xrcMember, specialRelation, "26\\02\\02.xarc");
    }
}

ByteRange MemberArchive(const GameBrowser& browser, const Node& xrcMember) {
    std::string path = LocateGameFile(browser.location(), xrcMember.key());
    if (path.empty()) throw FileNotFoundError();
    return ByteRange::WholeFile(path);
}

}  // namespace

XrcLoad::XrcLoad(GameBrowser& browser, Node* xrcMember)
    : browser(browser),
      tree(browser.tree()),
      xrcMember(xrcMember),
      folder(xrcMember->parent()),
      archiveKey(folder->key()),
      archiveFolder(ArchiveFolder(archiveKey)),
      reader(MemberArchive(browser, *xrcMember), TagOffset(xrcMember->tag()),
             TagLength(xrcMember->tag())) {}

bool RunXrcLoad(GameBrowser& browser, Node* xrcMember, const char* operation,
                Relation specialRelation, const std::function<void(XrcLoad&)>& load) {
    BusyScope busy(browser.host());
    bool loaded = true;
    try {
        XrcLoad context(browser, xrcMember);
        load(context);
        ApplySpecialNames(browser, xrcMember, specialRelation);
        browser.tree().Remove(xrcMember);
    } catch (...) {
        ReportError(browser.services(), operation);
        loaded = false;
    }
    return loaded;
}

}  // namespace orvane::xrc_common
