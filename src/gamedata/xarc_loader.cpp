// Reading an archive's directory into the tree.
#include "gamedata/browser_host.h"
#include "base/byte_range.h"
#include "gamedata/game_browser.h"
#include "base/game_error.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"
#include "gamedata/xrc_loaders.h"
#include "platform/platform_services.h"

namespace orvane {

namespace {

// Archive header: a field that is not read, the entry count and the data offset; the
// directory follows.
constexpr std::uint64_t kEntryCountOffset = 4;
constexpr std::uint64_t kDataOffsetOffset = 8;
constexpr std::uint64_t kDirectoryOffset = 12;

// The caption of a member: images are shown under the name they get when saved.
std::string MemberCaption(const std::string& name, const std::string& ext) {
    if (ext == "xmg") return name.substr(0, name.size() - 3) + "bmp";
    return name;
}

const char* MemberImage(const std::string& ext) {
    if (ext == "xmg") return images::kPicture;
    if (ext == "tm") return images::kSkin;
    return images::kFile;
}

// Adds one node per directory entry; the last XRC member, or nullptr.
Node* ListMembers(NodeTree& tree, Node* folder, const ByteRange& file) {
    std::int32_t count = file.I32(kEntryCountOffset);
    std::int32_t dataOffset = file.I32(kDataOffsetOffset);
    if (count < 0) file.Fail(kEntryCountOffset, "negative entry count");
    if (dataOffset < 0) file.Fail(kDataOffsetOffset, "negative data offset");
    // Each entry takes at least 9 bytes (an empty name's NUL and two numbers): a count that the
    // file cannot hold is refused before anything is read.
    if (static_cast<std::uint64_t>(count) * 9 > file.size() - kDirectoryOffset) {
        file.Fail(kEntryCountOffset, "entry count " + std::to_string(count) +
                                         " is larger than the directory can hold");
    }

    Node* xrcMember = nullptr;
    auto offset = static_cast<std::uint64_t>(dataOffset);
    ByteCursor cursor(file, kDirectoryOffset);
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint64_t entryStart = cursor.pos();
        std::string name(cursor.CString());
        std::int32_t size = cursor.I32();
        cursor.Skip(4);
        if (size < 0) file.Fail(entryStart, "member \"" + name + "\" has a negative size");
        std::string ext = FileExt(name);
        std::string key = folder->key() + "|" + name;
        Node* member;
        try {
            member =
                tree.Add(folder, Relation::Child, key, MemberCaption(name, ext), MemberImage(ext));
        } catch (const GameError& e) {
            if (e.number() != kDuplicateKey) throw;
            file.Fail(entryStart, "member name \"" + name + "\" appears twice");
        }
        tree.SetTag(member, MemberTag(offset, static_cast<std::uint64_t>(size)));
        if (ext == "tm") {
            tree.Add(member, Relation::Child, PlaceholderKey(key), kPlaceholderText);
        } else if (ext == "xrc") {
            xrcMember = member;
        }
        offset += static_cast<std::uint64_t>(size);
    }
    return xrcMember;
}

}  // namespace

void GameBrowser::OpenXarc(Node* folder) {
    NodeTree::Batch batch(tree_, folder);
    if (folder->child() != nullptr) tree_.Remove(folder->child());

    std::string path = LocateGameFile(location_, folder->key());
    if (path.empty()) {
        services_.ShowMessage(
            {"File not Found", "OpenXarc", MessageIcon::None, MessageButtons::Ok});
        return;
    }
    Node* xrcMember = nullptr;
    try {
        xrcMember = ListMembers(tree_, folder, ByteRange::WholeFile(path));
    } catch (...) {
        ReportError(services_, "OpenXarc");
        return;
    }
    if (xrcMember == nullptr) return;  // nothing describes this archive: the listing stands
    if (fileMode_) {
        ReadXrc(*this, xrcMember);
    } else {
        OpenXrc(*this, xrcMember);
    }
}

std::string GameBrowser::XarcName(const std::string& key) {
    std::string path = LocateGameFile(location_, key);
    if (path.empty()) return "";
    ByteRange file = ByteRange::WholeFile(path);
    std::int32_t dataOffset = file.I32(kDataOffsetOffset);
    if (dataOffset < 0) file.Fail(kDataOffsetOffset, "negative data offset");
    auto nameAt = static_cast<std::uint64_t>(dataOffset) + 4;
    std::int16_t length = file.I16(nameAt);
    if (length < 0) file.Fail(nameAt, "negative name length");
    return std::string(file.Bytes(nameAt + 2, static_cast<std::uint64_t>(length)));
}

}  // namespace orvane
