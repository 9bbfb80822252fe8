// Reading an archive's directory into the tree.
#include "base/byte_range.h"
#include "base/file_names.h"
#include "base/game_error.h"
#include "base/member_tag.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"
#include "gamedata/xarc_reader.h"
#include "gamedata/xrc_loaders.h"
#include "platform/notice.h"

namespace orvane {

namespace {

// The name under which opening an archive reports what went wrong.
constexpr const char* kReportName = "OpenXarc";

// The caption of a member: images are shown under the name they get when saved.
std::string MemberCaption(std::string_view name, const std::string& ext) {
    if (ext == "xmg") return std::string(name.substr(0, name.size() - 3)) + "bmp";
    return std::string(name);
}

const char* MemberImage(const std::string& ext) {
    if (ext == "xmg") return images::kPicture;
    if (ext == "tm") return images::kSkin;
    return images::kFile;
}

// The archive's key, "|", the member's name. A string made at its final size holds no slack
// (growing or reserving one rounds its capacity up to twice the short-string room), which a
// folder of a million members would pay for in every key.
std::string MemberKey(const std::string& archiveKey, std::string_view name) {
    std::string key(archiveKey.size() + 1 + name.size(), '|');
    archiveKey.copy(key.data(), archiveKey.size());
    name.copy(key.data() + archiveKey.size() + 1, name.size());
    return key;
}

// Adds one node per directory entry; the last XRC member, or nullptr.
Node* ListMembers(NodeTree& tree, Node* folder, const ByteRange& file) {
    Node* xrcMember = nullptr;
    tree.Reserve(folder, XarcEntryCount(file));
    WalkXarc(file, [&](const XarcEntry& entry) {
        std::string ext = ExtensionOf(entry.name);
        Node* member = tree.TryAdd(folder, Relation::Child, MemberKey(folder->key(), entry.name),
                                   MemberCaption(entry.name, ext), MemberImage(ext));
        if (member == nullptr) {
            file.Fail(entry.entryStart,
                      "member name \"" + std::string(entry.name) + "\" appears twice");
        }
        tree.SetTag(member, MemberTag(entry.offset, entry.size));
        if (ext == "tm") {
            tree.Add(member, Relation::Child, PlaceholderKey(member->key()), kPlaceholderText);
        } else if (ext == "xrc") {
            xrcMember = member;
        }
    });
    return xrcMember;
}

}  // namespace

void GameBrowser::OpenArchive(Node* folder) {
    NodeTree::Batch batch(tree_, folder);
    if (folder->child() != nullptr) tree_.Remove(folder->child());
    location_.folders.Forget();  // each load sees the folders as they are now

    Result<std::string> path = LocateGameFile(location_, folder->key());
    if (!path) {
        const std::string lookedFor = GameFilePath(location_, folder->key());
        if (missingArchiveSink_) {
            missingArchiveSink_(*folder, lookedFor);
        } else {
            Tell({"File not Found: " + lookedFor, kReportName});
        }
        return;
    }
    Node* xrcMember = nullptr;
    try {
        xrcMember = ListMembers(tree_, folder, ByteRange::WholeFile(*path));
    } catch (...) {
        Tell(ErrorNotice(kReportName));
        return;
    }
    if (xrcMember == nullptr) return;  // nothing describes this archive: the listing stands
    if (fileMode_) {
        LoadFileModeRecords(*this, xrcMember);
    } else {
        LoadScriptModeTree(*this, xrcMember);
    }
}

std::string GameBrowser::ArchiveDisplayName(const std::string& key) {
    Result<std::string> path = LocateGameFile(location_, key);
    if (!path) return "";
    return std::string(XarcStoredName(ByteRange::WholeFile(*path)));
}

}  // namespace orvane
