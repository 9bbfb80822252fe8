#include "entry_file.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "base/file_names.h"
#include "base/game_error.h"
#include "base/member_tag.h"
#include "base/text_codec.h"
#include "convert/bmp_writer.h"
#include "convert/sound_header.h"
#include "convert/sound_wav.h"
#include "convert/tm_texture.h"
#include "convert/xmg_decoder.h"
#include "extract/safe_file_name.h"
#include "extract/save_file.h"
#include "gamedata/entry_data.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node.h"
#include "gamedata/node_names.h"
#include "mapped_files.h"

namespace orvane::mount {

namespace {

// The placeholder of a set or folder not read yet.
bool IsPlaceholder(const Node& node) {
    const std::string& key = node.key();
    return node.text() == kPlaceholderText && node.children() == 0 && key.size() >= 5 &&
           key.compare(key.size() - 5, 5, "|null") == 0;
}

// The lower-cased extension of a file name; "" when it has no dot.
std::string ExtensionOrEmpty(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : ExtensionOf(name);
}

// The entry as saving it sees it, without its bytes: the mount reads those itself.
LocatedEntry Described(const Node& node, std::string source) {
    LocatedEntry entry;
    entry.kind = KindOf(node);
    entry.key = node.key();
    entry.name = node.text();
    entry.tag = node.tag();
    entry.file = std::move(source);
    return entry;
}

// The mount lists pictures as BMP only: a name ending ".png" (a caption so named) gives what it
// gave before saves wrote PNG, a texture's BMP or an image's stored bytes.
SaveForm BmpFormOf(const LocatedEntry& entry, const std::string& extension) {
    switch (const SaveForm form = SaveFormOf(entry, extension)) {
        case SaveForm::TexturePng:
            return SaveForm::Texture;
        case SaveForm::ImagePng:
            return SaveForm::Stored;
        default:
            return form;
    }
}

// What saving the node under a name writes; raw: what it stores.
SaveForm FormOf(const LocatedEntry& entry, const std::string& name, bool raw) {
    if (!raw) return BmpFormOf(entry, ExtensionOrEmpty(name));
    return entry.keptText() ? SaveForm::KeptText : SaveForm::Stored;
}

// The size listed for a conversion whose header cannot be read, which fails when it is read:
// not 0, because the kernel reads nothing of an empty file, and its error would go unseen.
constexpr std::uint64_t kUnknownSize = 1;

// The size of the conversion as the entry's header gives it; 0 when the header cannot tell.
std::uint64_t ConvertedSize(MappedFiles& files, const EntryFile& file) {
    ByteRange entry = files.Entry(file.source, file.tag);
    switch (file.conversion) {
        case SaveForm::Texture: {
            auto size = TmTextureSize(entry, file.name);
            return size ? Bmp8FileSize(*size) : 0;
        }
        case SaveForm::Image: {
            auto size = XmgPictureSize(entry);
            return size ? Bmp24FileSize(*size) : 0;
        }
        case SaveForm::Sound:
            return WavFileSize(entry, SoundHeader::Parse(entry));
        default:
            return 0;
    }
}

EntryFile MakeFile(FileForm form, std::string source, std::uint64_t size) {
    EntryFile file;
    file.form = form;
    file.source = std::move(source);
    file.size = size;
    return file;
}

std::optional<EntryFile> StoredFile(const Node& node, std::string source) {
    if (node.key().find('|') == std::string::npos) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(source, ec);
        if (ec) return std::nullopt;
        return MakeFile(FileForm::WholeFile, std::move(source), size);
    }
    if (!IsMemberTag(node.tag())) return std::nullopt;  // a record without bytes of its own
    return MakeFile(FileForm::Member, std::move(source), TagLength(node.tag()));
}

}  // namespace

NodeShape ShapeOf(const GameLocation& location, const Node& node, bool raw) {
    if (IsPlaceholder(node) || node.grey()) return NodeShape::LeftOut;
    if (GameBrowser::IsPendingArchiveFolder(node)) {
        // A folder found on disk may hold no archive to read.
        return LocateGameFile(location, node.key()) ? NodeShape::Folder : NodeShape::LeftOut;
    }
    switch (KindOf(node)) {
        case EntryKind::Archive:
            return NodeShape::Folder;
        case EntryKind::TextureSet:
            if (IsMemberTag(node.tag())) return raw ? NodeShape::File : NodeShape::Folder;
            break;
        default:
            break;
    }
    return node.children() > 0 ? NodeShape::Folder : NodeShape::File;
}

std::string FolderNameOf(const Node& node) {
    return SafeFileName(node.text());
}

std::string FileNameOf(const Node& node, bool raw) {
    std::string name = ProposedSaveName(node);
    if (!raw) return name;
    const EntryKind kind = KindOf(node);
    const std::string shown = ExtensionOrEmpty(name);
    if ((kind == EntryKind::Image && shown == "bmp") ||
        (kind == EntryKind::Sound && shown == "wav")) {
        const std::string& key = node.key();
        name.replace(name.rfind('.') + 1, std::string::npos,
                     DecodeText(key.substr(key.rfind('.') + 1)).toStdString());
    }
    return name;
}

std::optional<EntryFile> DescribeFile(std::string source, MappedFiles& files, const Node& node,
                                      const std::string& name, bool raw) {
    if (source.empty()) return std::nullopt;
    const LocatedEntry entry = Described(node, std::move(source));
    const SaveForm form = FormOf(entry, name, raw);
    if (form == SaveForm::Stored) return StoredFile(node, entry.file);
    if (form == SaveForm::KeptText) {
        return MakeFile(FileForm::Text, entry.file, TextBytes(node, raw).size());
    }
    EntryFile file = MakeFile(FileForm::Converted, entry.file, kUnknownSize);
    file.conversion = form;
    file.tag = form == SaveForm::Texture ? node.parent()->tag() : node.tag();
    file.key = entry.key;
    file.name = entry.name;
    try {
        file.size = std::max(ConvertedSize(files, file), kUnknownSize);
    } catch (const std::exception&) {
        // A header that cannot be read: the conversion fails when read and says why.
    }
    return file;
}

std::string TextBytes(const Node& node, bool raw) {
    return raw ? node.tag() : node.tag() + "\r\n";
}

EntrySpan SpanOf(const std::string& tag, std::uint64_t fileSize) {
    if (tag.find('\0') == std::string::npos) return {0, fileSize};
    return {TagOffset(tag), TagLength(tag)};
}

std::string ConvertEntry(const EntryFile& file, const ByteRange& entry) {
    if (file.form != FileForm::Converted) throw std::logic_error("not a converted file");
    LocatedEntry located;
    located.kind = file.conversion == SaveForm::Texture ? EntryKind::Texture
                   : file.conversion == SaveForm::Image ? EntryKind::Image
                                                        : EntryKind::Sound;
    located.key = file.key;
    located.name = file.name;
    located.tag = file.tag;
    located.file = file.source;
    located.bytes = entry;
    MemoryOutput out;
    const Converted converted =
        WriteEntry(located, file.conversion, [&]() -> EntryOutput& { return out; });
    if (converted.failure) throw converted.failure->error;
    if (!converted.written) throw std::runtime_error("nothing was written");
    return out.Take();
}

}  // namespace orvane::mount
