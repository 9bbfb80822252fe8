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
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node.h"
#include "gamedata/node_names.h"
#include "mapped_files.h"

namespace orvane::mount {

namespace {

// What saving the node under a name writes, in the order saving decides it.
enum class Kind { Texture, Text, Image, Sound, Stored };

bool IsSound(const std::string& ext) {
    return ext == "isn" || ext == "iss" || ext == "ssn" || ext == "sn";
}

bool IsTexture(const Node& node) {
    return node.parent() != nullptr && FileExt(node.parent()->key()) == "tm";
}

bool IsTextureSet(const Node& node) {
    return FileExt(node.key()) == "tm" && IsMemberTag(node.tag());
}

bool IsPlaceholder(const Node& node) {
    const std::string& key = node.key();
    return node.text() == kPlaceholderText && node.children() == 0 && key.size() >= 5 &&
           key.compare(key.size() - 5, 5, "|null") == 0;
}

// An archive folder's key is one field naming an archive.
bool IsArchiveFolder(const Node& node) {
    return node.key().find('|') == std::string::npos && FileExt(node.key()) == "xarc";
}

// The lower-cased extension of a file name; "" when it has no dot.
std::string ExtensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : FileExt(name);
}

Kind KindOf(const Node& node, const std::string& name, bool raw) {
    if (!raw && IsTexture(node)) return Kind::Texture;
    const std::string ext = FileExt(node.key());
    if (ext == "txt" && !IsMemberTag(node.tag())) return Kind::Text;
    if (raw) return Kind::Stored;
    if (ext == "xmg" && ExtensionOf(name) == "bmp") return Kind::Image;
    if (IsSound(ext) && ExtensionOf(name) == "wav") return Kind::Sound;
    return Kind::Stored;
}

// The size listed for a conversion whose header cannot be read, which fails when it is read:
// not 0, because the kernel reads nothing of an empty file, and its error would go unseen.
constexpr std::uint64_t kUnknownSize = 1;

// The size of the conversion as the entry's header gives it; 0 when the header cannot tell.
std::uint64_t ConvertedSize(MappedFiles& files, const Node& node, const std::string& source,
                            Kind kind) {
    switch (kind) {
        case Kind::Texture: {
            auto size = TmTextureSize(files.Entry(source, node.parent()->tag()), node.text());
            return size ? Bmp8FileSize(*size) : 0;
        }
        case Kind::Image: {
            auto size = XmgPictureSize(files.Entry(source, node.tag()));
            return size ? Bmp24FileSize(*size) : 0;
        }
        case Kind::Sound: {
            ByteRange entry = files.Entry(source, node.tag());
            return WavFileSize(entry, SoundHeader::Parse(entry));
        }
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
    if (IsArchiveFolder(node)) return NodeShape::Folder;
    if (IsTextureSet(node)) return raw ? NodeShape::File : NodeShape::Folder;
    return node.children() > 0 ? NodeShape::Folder : NodeShape::File;
}

std::string FolderNameOf(const Node& node) {
    return SafeFileName(node.text());
}

std::string FileNameOf(const Node& node, bool raw) {
    std::string name = ProposedSaveName(node);
    if (!raw) return name;
    const std::string ext = FileExt(node.key());
    const std::string shown = ExtensionOf(name);
    if ((ext == "xmg" && shown == "bmp") || (IsSound(ext) && shown == "wav")) {
        const std::string& key = node.key();
        name.replace(name.rfind('.') + 1, std::string::npos,
                     DecodeText(key.substr(key.rfind('.') + 1)).toStdString());
    }
    return name;
}

std::optional<EntryFile> DescribeFile(std::string source, MappedFiles& files, const Node& node,
                                      const std::string& name, bool raw) {
    if (source.empty()) return std::nullopt;
    const Kind kind = KindOf(node, name, raw);
    if (kind == Kind::Stored) return StoredFile(node, std::move(source));
    if (kind == Kind::Text) {
        return MakeFile(FileForm::Text, std::move(source), TextBytes(node, raw).size());
    }
    EntryFile file = MakeFile(FileForm::Converted, std::move(source), kUnknownSize);
    if (kind == Kind::Texture) {
        file.conversion = Conversion::Texture;
        file.tag = node.parent()->tag();
        file.textureName = node.text();
    } else {
        file.conversion = kind == Kind::Image ? Conversion::Image : Conversion::Sound;
        file.tag = node.tag();
    }
    try {
        file.size = std::max(ConvertedSize(files, node, file.source, kind), kUnknownSize);
    } catch (...) {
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
    switch (file.conversion) {
        case Conversion::Texture: {
            if (!HasTmMagic(entry))
                throw MalformedFileError(file.source, entry.fileOffset(), "invalid .tm file");
            std::optional<std::string> bmp = TmTextureToBmp(entry, file.textureName);
            if (!bmp) throw std::runtime_error("nothing was written");
            return std::move(*bmp);
        }
        case Conversion::Image: {
            const Picture picture = DecodeXmg(entry);
            if (picture.empty()) {
                throw MalformedFileError(file.source, entry.fileOffset(),
                                         "the image cannot be decoded");
            }
            return Bmp24(picture);
        }
        case Conversion::Sound:
            return SoundToWav(entry, SoundHeader::Parse(entry));
        case Conversion::None:
            break;
    }
    throw std::logic_error("not a converted file");
}

}  // namespace orvane::mount
