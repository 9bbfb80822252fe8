/*
 * Builds and keeps the game tree. OpenGame rebuilds its top from the root archive, folder nodes
 * are put in an unread state with a placeholder child, and reading one lists its archive into the
 * tree. Only one top-level folder stays read at a time: ReadFolder resets the previous one first.
 */
#include "gamedata/game_browser.h"

#include <filesystem>

#include "base/byte_range.h"
#include "base/file_names.h"
#include "base/game_error.h"
#include "base/text_codec.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_files.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"
#include "platform/notice.h"

namespace orvane {

namespace {

// The root archive lists the top-level folders at a fixed place: a count, then records shaped
// like resource-tree records without data or children.
constexpr std::uint64_t kFolderCountOffset = 44;
// Each folder record is one skipped byte, the kind byte, a 16-bit number, a 16-bit name length,
// the name, then kFolderRecordTail bytes; a 6-byte name makes a 20-byte record.
constexpr std::uint64_t kFirstFolderOffset = 48;
constexpr std::uint64_t kFolderRecordTail = 8;
constexpr std::uint8_t kNamedFolder = 1;
constexpr std::uint8_t kNumberedFolder = 2;

}  // namespace

GameBrowser::GameBrowser(NodeTree& tree, const GameLocation& location, NoticeSink& notices,
                         BrowserHost& host)
    : tree_(tree), location_(location), notices_(&notices), host_(host) {}

void GameBrowser::Tell(const Notice& notice) {
    notices_->Tell(notice);
}

void GameBrowser::MakePendingFolder(Node* folder, bool checkFile) {
    // A folder whose archive cannot be located is only greyed; it gets no pending marker, so it is
    // never read.
    if (checkFile && !CheckNodeFile(tree_, location_, folder)) return;
    tree_.SetExpandedImage(folder, images::kOpenFolder);
    tree_.SetTag(folder, kPendingLoad);
    tree_.Add(folder, Relation::Child, PlaceholderKey(folder->key()), kPlaceholderText);
}

void GameBrowser::OpenGame() {
    fileMode_ = host_.FileModeChecked();
    BusyScope busy(host_);
    RootArchiveRead read = RootArchiveRead::kComplete;
    try {
        host_.SetTreeVisible(false);
        // The loaded folder goes with the old tree, so the pointer is dropped before Clear.
        loadedTopFolder_ = nullptr;
        host_.ReleasePanes();
        location_.folders.Forget();

        NodeTree::Batch batch(tree_, nullptr);
        tree_.Clear();
        Node* root = tree_.Add(nullptr, Relation::Child, kRootArchive, kGameTitle, images::kEmblem);
        tree_.SetTagNumber(root, 1);
        Node* fixed =
            tree_.Add(root, Relation::Child, FolderKey("Static"), "Static", images::kClosedFolder);
        MakePendingFolder(fixed);
        read = ReadRootArchive(root);
    } catch (...) {
        Tell(ErrorNotice("OpenGame"));
        // Leave the window usable: whatever was read stays in the tree.
        busy.End();
        host_.SetTreeVisible(true);
        return;
    }
    // Busy ends before the host closes the program or hears the game opened; a bad record gets
    // neither call.
    busy.End();
    // After a bad folder record the tree stays hidden until the game is opened again.
    if (read == RootArchiveRead::kMissing) host_.CloseProgram();
    if (read == RootArchiveRead::kComplete) host_.GameOpened();
}

bool GameBrowser::TopFoldersAllUnavailable() const {
    Node* root = tree_.Find(kRootArchive);
    // No root or no top folders counts as not all unavailable.
    if (root == nullptr || root->child() == nullptr) return false;
    for (Node* folder = root->child(); folder != nullptr; folder = folder->next()) {
        if (!folder->grey()) return false;
    }
    return true;
}

GameBrowser::RootArchiveRead GameBrowser::ReadRootArchive(Node* root) {
    Result<std::string> path = LocateGameFile(location_, kRootArchive);
    if (!path) {
        Tell({std::string(kRootArchive) + " not found", "", /*critical=*/true});
        return RootArchiveRead::kMissing;
    }
    ByteRange file = ByteRange::WholeFile(*path);
    // A count of zero or below reads no records, and the root is still expanded and shown.
    std::int32_t count = file.I32(kFolderCountOffset);
    ByteCursor cursor(file, kFirstFolderOffset);
    for (std::int32_t i = 1; i <= count; ++i) {
        std::uint64_t recordStart = cursor.pos();
        cursor.Skip(1);
        std::uint8_t kind = cursor.U8();
        std::int16_t number = cursor.I16();
        std::int16_t nameLength = cursor.I16();
        // recordStart + 4 is the name length's offset, after the skipped byte, the kind and the
        // number.
        if (nameLength < 0) file.Fail(recordStart + 4, "negative folder name length");
        std::string name(cursor.Bytes(static_cast<std::uint64_t>(nameLength)));
        // Folders added from earlier records stay in the tree when a later kind is bad.
        if (kind != kNamedFolder && kind != kNumberedFolder) {
            Tell({"Bad " + std::string(kRootArchive), ""});
            return RootArchiveRead::kBadRecord;
        }
        std::string key = kind == kNamedFolder ? FolderKey(name) : FolderKey(HexFolderName(number));
        Node* folder = tree_.Add(root, Relation::Child, key, name, images::kClosedFolder);
        MakePendingFolder(folder);
        cursor.Seek(cursor.pos() + kFolderRecordTail);
        // With 4 folders, progress goes 25, 50, 75, 100.
        host_.SetProgress(100.0 * i / count);
    }
    tree_.SetExpanded(root, true);
    host_.SetTreeVisible(true);
    return RootArchiveRead::kComplete;
}

void GameBrowser::AddLooseFolders(Node* xrcMember) {
    namespace fs = std::filesystem;
    Result<std::string> path = LocateGameFile(location_, xrcMember->key());
    // When the member's file is not located, the current directory is listed.
    fs::path folder = path ? fs::path(*path).parent_path() : fs::path(".");
    if (folder.empty()) folder = ".";
    std::string prefix = ArchiveFolder(xrcMember->key());

    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string local = entry.path().filename().string();
        if (local.empty() || local[0] == '.' || local == "xarc") continue;
        std::error_code ec;
        // The error_code form makes an entry whose type cannot be read just skipped.
        if (!entry.is_directory(ec)) continue;
        std::string name = FromLocalPath(local);
        // Relation::Previous puts each folder just before the XRC member, so they keep the listing
        // order ahead of it.
        Node* node = tree_.Add(xrcMember, Relation::Previous, prefix + FolderKey(name), name,
                               images::kClosedFolder);
        MakePendingFolder(node, /*checkFile=*/false);
    }
}

void GameBrowser::ResetNode(Node* folder) {
    location_.folders.Forget();
    tree_.SetExpanded(folder, false);
    tree_.SetTag(folder, kPendingLoad);
    // Children go and one placeholder returns, so the next expand or walk reads the archive again.
    tree_.RemoveChildren(folder);
    tree_.Add(folder, Relation::Child, PlaceholderKey(folder->key()), kPlaceholderText);
}

bool GameBrowser::IsPendingArchiveFolder(const Node& node) {
    // A set tag number rules a node out, whatever its tag.
    return node.tag() == kPendingLoad && !node.tagNumber() &&
           node.key().find('|') == std::string::npos && ExtensionOf(node.key()) == "xarc";
}

void GameBrowser::ReadFolder(Node* folder) {
    Node* parent = folder->parent();
    if (parent != nullptr && parent->key() == kRootArchive) {
        // Reading the same top folder again does not reset it.
        if (loadedTopFolder_ != nullptr && loadedTopFolder_ != folder) ResetNode(loadedTopFolder_);
        loadedTopFolder_ = folder;
    }
    OpenArchive(folder);
    // The marker is cleared only after OpenArchive returns, so a throw there leaves the folder
    // pending.
    tree_.SetTag(folder, "");
}

namespace {

bool IsUnlistedTextureSet(const Node& node) {
    return ExtensionOf(node.key()) == "tm" && node.child() != nullptr &&
           node.child()->text() == kPlaceholderText;
}

}  // namespace

void GameBrowser::ReadContent(Node* node) {
    if (IsPendingArchiveFolder(*node)) {
        ReadFolder(node);
    } else if (IsUnlistedTextureSet(*node)) {
        ListTextures(node);
    }
}

void GameBrowser::NodeExpand(Node* node) {
    tree_.SetExpanded(node, true);
    // A pending node that is not an archive folder stays expanded and is not read.
    if (node->tag() == kPendingLoad && !node->tagNumber()) {
        if (!IsPendingArchiveFolder(*node)) return;
        // ReadFolder reads without expanding; the node is collapsed for the read and opened once
        // its members are listed.
        tree_.SetExpanded(node, false);
        ReadFolder(node);
        tree_.SetExpanded(node, true);
        return;
    }
    if (IsUnlistedTextureSet(*node)) ListTextures(node);
}

void GameBrowser::NodeCollapse(Node* node) {
    tree_.SetExpanded(node, false);
    // Collapsing the root node reopens the game, rebuilding the tree.
    if (node->key() == kRootArchive) OpenGame();
}

}  // namespace orvane
