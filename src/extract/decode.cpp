// Decoding located entries into pictures and into the files a save writes.
#include "extract/decode.h"

#include <exception>
#include <utility>

#include "base/member_tag.h"
#include "convert/bmp_writer.h"
#include "convert/png_writer.h"
#include "convert/sound_header.h"
#include "convert/tm_texture.h"
#include "platform/error_report.h"

namespace orvane {

namespace {

constexpr const char* kTextureConverter = "CnvtTm";
constexpr const char* kImageConverter = "CnvtXmg";
constexpr const char* kSoundConverter = "CnvtIsn";

// The exception being handled, as a failure told under the converter's name.
DecodeFailure CurrentFailure(const char* converter) {
    GameError error = ErrorOf(std::current_exception());
    Notice notice = ErrorNotice(converter, error);
    return {std::move(error), std::move(notice)};
}

// A set without its magic is no texture set: said plainly, not as an error.
DecodeFailure NotATextureSet(const ByteRange& set) {
    return {MalformedFileError(set.fileName(), set.fileOffset(), "invalid .tm file"),
            Notice{"invalid .tm file", kTextureConverter, /*critical=*/false}};
}

DecodedPicture DecodeTexture(const LocatedEntry& entry) {
    try {
        const ByteRange& set = entry.bytes.value();
        if (!HasTmMagic(set)) return {{}, NotATextureSet(set)};
        std::optional<Picture> picture = TmTexturePicture(set, entry.name);
        if (!picture) return {};
        return {std::move(*picture), std::nullopt};
    } catch (const std::exception&) {
        return {{}, CurrentFailure(kTextureConverter)};
    }
}

DecodedPicture DecodeImage(const LocatedEntry& entry, const ProgressFn& progress) {
    try {
        const ByteRange& image = entry.bytes.value();
        Picture picture = DecodeXmg(image, progress);
        if (picture.empty()) image.Fail(0, "the image cannot be decoded");
        return {std::move(picture), std::nullopt};
    } catch (const PictureLimitError&) {
        // A picture refused for its size says why in a box of its own.
        return {{}, CurrentFailure(kImageConverter)};
    } catch (const std::exception&) {
        return {{}, DecodeFailure{ErrorOf(std::current_exception()), std::nullopt}};
    }
}

// The bytes as stored. A key inside an archive locates them by its member tag alone.
std::string_view StoredBytes(const LocatedEntry& entry) {
    if (entry.inArchive() && !IsMemberTag(entry.tag)) {
        throw GameError(kInvalidArgument, "Not an archive member: " + entry.key);
    }
    const ByteRange& bytes = entry.bytes.value();
    return bytes.Bytes(0, bytes.size());
}

Converted WriteTexture(const LocatedEntry& entry, const OpenOutput& open) {
    try {
        const ByteRange& set = entry.bytes.value();
        if (!HasTmMagic(set)) return {false, NotATextureSet(set)};
        std::optional<std::string> bmp = TmTextureToBmp(set, entry.name);
        if (!bmp) return {};
        WriteOutput(open, *bmp);
        return {true, std::nullopt};
    } catch (const TargetRefusedError&) {
        throw;  // the folder written to, not the entry: the save's to report
    } catch (const std::exception&) {
        return {false, CurrentFailure(kTextureConverter)};
    }
}

// The texture's picture as a PNG; fails and says so as its BMP would.
Converted WriteTexturePng(const LocatedEntry& entry, const OpenOutput& open) {
    DecodedPicture decoded = DecodeTexture(entry);
    if (decoded.failure) return {false, std::move(decoded.failure)};
    if (decoded.picture.empty()) return {};
    try {
        WriteOutput(open, PngOf(decoded.picture));
        return {true, std::nullopt};
    } catch (const TargetRefusedError&) {
        throw;  // the folder written to, not the entry: the save's to report
    } catch (const std::exception&) {
        return {false, CurrentFailure(kTextureConverter)};
    }
}

Converted WriteImage(const LocatedEntry& entry, const OpenOutput& open, const ProgressFn& progress,
                     SaveForm form) {
    DecodedPicture decoded = DecodeImage(entry, progress);
    if (decoded.failure) return {false, std::move(decoded.failure)};
    WriteOutput(open, form == SaveForm::ImagePng ? PngOf(decoded.picture) : Bmp24(decoded.picture));
    return {true, std::nullopt};
}

// Written as it is converted: a long sound never sits whole in memory.
Converted WriteSound(const LocatedEntry& entry, const OpenOutput& open,
                     const ConvertOptions& options) {
    try {
        Result<std::optional<SoundWav>> wav = SoundWavOf(entry, options.playStereoFiles);
        if (!wav) {
            return {false, DecodeFailure{wav.error(), ErrorNotice(kSoundConverter, wav.error())}};
        }
        if (!wav->has_value()) return {};
        EntryOutput& out = open();
        (*wav)->Write([&out](std::string_view piece) { out.Write(piece); }, options.progress);
        out.Commit();
        return {true, std::nullopt};
    } catch (const TargetRefusedError&) {
        throw;  // the folder written to, not the entry: the save's to report
    } catch (const std::exception&) {
        return {false, CurrentFailure(kSoundConverter)};
    }
}

}  // namespace

DecodedPicture DecodePicture(const LocatedEntry& entry, const ProgressFn& progress) {
    switch (entry.kind) {
        case EntryKind::Texture:
            return DecodeTexture(entry);
        case EntryKind::Image:
            return DecodeImage(entry, progress);
        default:
            return {{}, DecodeFailure{InvalidArgumentError(), std::nullopt}};
    }
}

SaveForm SaveFormOf(const LocatedEntry& entry, const std::string& targetExtension) {
    switch (entry.kind) {
        case EntryKind::Texture:
            return targetExtension == "png" ? SaveForm::TexturePng : SaveForm::Texture;
        case EntryKind::Text:
            return entry.keptText() ? SaveForm::KeptText : SaveForm::Stored;
        case EntryKind::Image:
            if (targetExtension == "png") return SaveForm::ImagePng;
            return targetExtension == "bmp" ? SaveForm::Image : SaveForm::Stored;
        case EntryKind::Sound:
            return targetExtension == "wav" ? SaveForm::Sound : SaveForm::Stored;
        default:
            return SaveForm::Stored;
    }
}

Converted WriteEntry(const LocatedEntry& entry, SaveForm form, const OpenOutput& open,
                     const ConvertOptions& options) {
    switch (form) {
        case SaveForm::Stored:
            WriteOutput(open, StoredBytes(entry));
            return {true, std::nullopt};
        case SaveForm::KeptText:
            WriteOutput(open, entry.tag + "\r\n");
            return {true, std::nullopt};
        case SaveForm::Texture:
            return WriteTexture(entry, open);
        case SaveForm::TexturePng:
            return WriteTexturePng(entry, open);
        case SaveForm::Image:
        case SaveForm::ImagePng:
            return WriteImage(entry, open, options.progress, form);
        case SaveForm::Sound:
            return WriteSound(entry, open, options);
    }
    return {};
}

Result<std::optional<SoundWav>> SoundWavOf(const LocatedEntry& entry, bool playStereoFiles) {
    if (entry.file.empty()) return std::optional<SoundWav>();
    try {
        const ByteRange& bytes = entry.bytes.value();
        const SoundHeader header = SoundHeader::Parse(bytes);
        if (header.stereo() && !playStereoFiles) return std::optional<SoundWav>();
        return std::optional<SoundWav>(SoundWav(bytes, header));
    } catch (const std::exception&) {
        return ErrorOf(std::current_exception());
    }
}

bool IsLongConversion(const LocatedEntry& entry, bool playStereoFiles) {
    if (entry.kind != EntryKind::Sound || entry.file.empty() || !entry.bytes) return false;
    try {
        const SoundHeader header = SoundHeader::Parse(*entry.bytes);
        if (header.stereo() && !playStereoFiles) return false;
        return NeedsStereoRearrangement(header);
    } catch (const GameError&) {
        return false;  // the conversion fails at once and says why
    }
}

}  // namespace orvane
