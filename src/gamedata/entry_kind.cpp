#include "gamedata/entry_kind.h"

#include <string>

#include "base/file_names.h"
#include "gamedata/game_files.h"
#include "gamedata/node.h"
#include "gamedata/node_names.h"
#include "platform/file_types.h"

namespace orvane {

namespace {

// The node that stands for a set's or a folder's unread content.
bool IsPlaceholder(const Node& node) {
    const std::string& key = node.key();
    return node.text() == kPlaceholderText && node.children() == 0 && key.ends_with("|null");
}

// Whatever it is named, an entry listed under a texture set is one of its textures.
bool IsInTextureSet(const Node& node) {
    return node.parent() != nullptr && ExtensionOf(node.parent()->key()) == "tm";
}

bool IsSoundExtension(const std::string& ext) {
    return ext == "isn" || ext == "iss" || ext == "ssn" || ext == "sn";
}

}  // namespace

EntryKind KindOf(const Node& node) {
    // A record keeps the records' icon until something it names takes its place.
    if (node.image() == images::kSystem) return EntryKind::Record;
    if (IsPlaceholder(node)) return EntryKind::Other;
    if (IsInTextureSet(node)) return EntryKind::Texture;
    const std::string& key = node.key();
    const std::string ext = ExtensionOf(key);
    if (IsSoundExtension(ext)) return EntryKind::Sound;
    if (ext == "txt") return EntryKind::Text;
    if (ext == "tm") return EntryKind::TextureSet;
    if (ext == "xmg") return EntryKind::Image;
    if (VideoTypeFor(ext) != nullptr) return EntryKind::Video;
    const bool inArchive = key.find('|') != std::string::npos;
    if (!inArchive && ext == "xarc") return EntryKind::Archive;
    if (node.children() > 0 || key.ends_with('\\')) return EntryKind::Folder;
    return EntryKind::Other;
}

std::string_view KindName(EntryKind kind) {
    switch (kind) {
        case EntryKind::Folder:
            return "folder";
        case EntryKind::Archive:
            return "archive";
        case EntryKind::TextureSet:
            return "textureset";
        case EntryKind::Texture:
            return "texture";
        case EntryKind::Image:
            return "image";
        case EntryKind::Sound:
            return "sound";
        case EntryKind::Video:
            return "video";
        case EntryKind::Text:
            return "text";
        case EntryKind::Record:
            return "record";
        case EntryKind::Other:
            break;
    }
    return "other";
}

}  // namespace orvane
