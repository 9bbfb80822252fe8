/*
 * Sets up and runs a resource-tree load for both loaders. XrcLoad gathers the member's folder, the
 * keys derived from it, and an XrcReader over the member bytes that its tag locates. PlaceText
 * sends text-key placement through TextNames and keeps one report of the records whose names ran
 * out. RunXrcLoad builds that context in the busy state and runs the given load. It then adds
 * special archives or loose folders for three resource-tree names, and only then removes the
 * member node; any exception becomes a notice and a false result.
 */
#include "gamedata/xrc_common.h"

#include "base/game_error.h"
#include "base/member_tag.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"
#include "platform/notice.h"

namespace orvane::xrc_common {

// Only the index's low byte picks the folder, so 0x1A3 and 0xA3 give the same key, and an index of
// -1 gives 0xFF.
std::string SubArchiveKey(const std::string& archiveFolder, int index) {
    std::string hex = HexFolderName(index & 0xFF);
    return archiveFolder + FolderKey(hex);
}

namespace {

void AddSpecialArchive(GameBrowser& browser, Node* xrcMember, Relation relation,
                       const std::string& key) {
    NodeTree& tree = browser.tree();
    if (tree.Find(key) != nullptr) return;  // already in the tree: nothing to add
    std::string name = browser.ArchiveDisplayName(key);
    // ArchiveDisplayName gives "" when the archive file cannot be located, and an empty stored
    // name gives "" too; either way no node is added.
    if (name.empty()) return;
    Node* node = tree.Add(xrcMember, relation, key, name, images::kClosedFolder);
    browser.MakePendingFolder(node, /*checkFile=*/false);
}

// Handles "Static.xrc", "1a.xrc" and "26.xrc" once a resource tree is loaded.
void ApplySpecialNames(GameBrowser& browser, Node* xrcMember, Relation specialRelation) {
    const std::string& name = xrcMember->text();
    if (name == "Static.xrc") {
        browser.AddLooseFolders(xrcMember);
    } else if (name == "1a.xrc") {
        AddSpecialArchive(browser, xrcMember, specialRelation, "1a\\04\\04.xarc");
    } else if (name == "26.xrc") {
        AddSpecialArchive(browser, xrcMember, specialRelation, "26\\02\\02.xarc");
    }
}

ByteRange MemberArchive(const GameBrowser& browser, const Node& xrcMember) {
    std::string path = LocateGameFile(browser.location(), xrcMember.key()).value();
    return ByteRange::WholeFile(path);
}

}  // namespace

// Members are initialised in declaration order, which this list follows: folder needs xrcMember,
// archiveKey needs folder, and the reader is placed by the offset and length kept in the member's
// tag.
XrcLoad::XrcLoad(GameBrowser& browser, Node* xrcMember)
    : browser(browser),
      tree(browser.tree()),
      xrcMember(xrcMember),
      folder(xrcMember->parent()),
      archiveKey(folder->key()),
      archiveFolder(ArchiveFolder(archiveKey)),
      reader(MemberArchive(browser, *xrcMember), TagOffset(xrcMember->tag()),
             TagLength(xrcMember->tag())) {}

void XrcLoad::PlaceText(const XrcRecord& record, const std::string& name,
                        const std::function<bool(const std::string&)>& place) {
    if (textNames.Place(name, place)) return;
    // Post-increment: only the first refused record writes the message; later ones are only
    // counted, for GivenUp.
    if (givenUp_++ > 0) return;
    constexpr std::size_t kShownName = 60;  // names may run to 32,767 bytes
    std::string shown = record.name.size() > kShownName
                            ? std::string(record.name.substr(0, kShownName)) + "..."
                            : std::string(record.name);
    firstGivenUp_ = reader.fileName() + " at offset " +
                    std::to_string(reader.Absolute(record.start)) + ": the text of record \"" +
                    shown + "\" was left out, as the first " +
                    std::to_string(TextNames::kMostCandidates) + " names made from it are taken";
}

std::string XrcLoad::GivenUp() const {
    if (givenUp_ <= 1) return firstGivenUp_;
    std::size_t more = givenUp_ - 1;
    return firstGivenUp_ + " (and the texts of " + std::to_string(more) +
           (more == 1 ? " more record)" : " more records)");
}

bool RunXrcLoad(GameBrowser& browser, Node* xrcMember, const char* operation,
                Relation specialRelation, const std::function<void(XrcLoad&)>& load) {
    bool loaded = true;
    std::string givenUp;
    {
        BusyScope busy(browser.host());
        try {
            XrcLoad context(browser, xrcMember);
            load(context);
            givenUp = context.GivenUp();
            ApplySpecialNames(browser, xrcMember, specialRelation);
            // Removed only after the special names, which read the member's text and add nodes
            // placed relative to it.
            browser.tree().Remove(xrcMember);
        } catch (...) {
            browser.Tell(ErrorNotice(operation));
            loaded = false;
        }
    }
    // Reported once the busy state has ended, so the box does not sit over a disabled window.
    if (!givenUp.empty()) {
        browser.Tell(ErrorNotice(operation, GameError(kMalformedFile, givenUp)));
    }
    return loaded;
}

}  // namespace orvane::xrc_common
