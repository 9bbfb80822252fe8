// Saving the entry behind one node, converted where its kind and the target ask for it.
#include "extract/save_file.h"

#include "base/file_names.h"
#include "base/game_error.h"
#include "base/member_tag.h"
#include "convert/bmp_writer.h"
#include "extract/converters.h"
#include "extract/entry_files.h"
#include "extract/safe_file_name.h"
#include "extract/source_cache.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node.h"
#include "gamedata/node_names.h"
#include "platform/error_report.h"

namespace orvane {

namespace {

bool IsTexture(const Node& node) {
    return node.parent() != nullptr && FileExt(node.parent()->key()) == "tm";
}

bool IsSound(const std::string& ext) {
    return ext == "isn" || ext == "iss" || ext == "ssn" || ext == "sn";
}

// An archive folder's key is one field ending in ".xarc"; a member so named is only a member.
bool IsArchiveFolder(const Node& node, const std::string& ext) {
    return ext == "xarc" && node.key().find('|') == std::string::npos;
}

// The member's bytes, or the whole file for a loose file (a key without "|").
void CopyRaw(const Node& node, const std::string& source, const OpenOutput& open,
             SourceCache* sources) {
    ByteRange file = sources ? sources->WholeFile(source) : ByteRange::WholeFile(source);
    if (node.key().find('|') == std::string::npos) {
        WriteOutput(open, file.Bytes(0, file.size()));
        return;
    }
    if (!IsMemberTag(node.tag())) {
        throw GameError(kInvalidArgument, "Not an archive member: " + node.key());
    }
    ByteRange member = file.Sub(TagOffset(node.tag()), TagLength(node.tag()));
    WriteOutput(open, member.Bytes(0, member.size()));
}

SaveOutcome Converted(bool written) {
    return written ? SaveOutcome::Written : SaveOutcome::NothingWritten;
}

SaveOutcome SaveImage(GameBrowser& browser, const Node& node, const std::string& source,
                      const OpenOutput& open, SourceCache* sources) {
    Picture picture = CnvtXmg(browser, node, sources);
    if (picture.empty()) {
        throw MalformedFileError(source, TagOffset(node.tag()), "the image cannot be decoded");
    }
    WriteOutput(open, Bmp24(picture));
    return SaveOutcome::Written;
}

// The target's name decides the form (and an archive folder's gets ".xarc"); open makes the
// output under it.
SaveOutcome SaveLocated(GameBrowser& browser, const Node& node, const std::string& source,
                        std::string& target, const SaveOptions& options, const OpenOutput& open) {
    SourceCache* sources = options.sources;
    // The placeholder of a set not listed yet has no member tag to copy bytes by.
    if (node.parent() != nullptr && node.key() == PlaceholderKey(node.parent()->key())) {
        throw GameError(kSubscriptOutOfRange, "Subscript out of range");
    }
    // Every texture is converted, whatever its name says.
    if (IsTexture(node)) return Converted(ConvertTexture(browser, node, open, sources));
    const std::string ext = FileExt(node.key());
    if (ext == "txt" && !IsMemberTag(node.tag())) {
        WriteOutput(open, node.tag() + "\r\n");
    } else if (IsArchiveFolder(node, ext)) {
        if (FileExt(target) != "xarc") target += ".xarc";
        CopyRaw(node, source, open, sources);
    } else if (ext == "xmg" && FileExt(target) == "bmp") {
        return SaveImage(browser, node, source, open, sources);
    } else if (IsSound(ext) && FileExt(target) == "wav") {
        return Converted(ConvertSound(browser, node, options.playStereoFiles, open, sources));
    } else {
        CopyRaw(node, source, open, sources);
    }
    return SaveOutcome::Written;
}

SaveOutcome SaveTo(GameBrowser& browser, const Node& node, std::string& target,
                   const SaveOptions& options, const OpenOutput& open) {
    try {
        const std::string source = LocateGameFile(browser.location(), node.key()).value();
        return SaveLocated(browser, node, source, target, options, open);
    } catch (const TargetRefusedError&) {
        browser.Tell(ErrorNotice("SaveFile"));
        return SaveOutcome::TargetRefused;
    } catch (...) {
        browser.Tell(ErrorNotice("SaveFile"));
        return SaveOutcome::Failed;
    }
}

}  // namespace

SaveOutcome SaveFile(GameBrowser& browser, const Node& node, std::string& target,
                     const SaveOptions& options) {
    std::optional<OutputFile> file;
    return SaveTo(browser, node, target, options,
                  [&]() -> EntryOutput& { return file.emplace(target); });
}

std::optional<std::string> SaveFileBytes(GameBrowser& browser, const Node& node,
                                         const std::string& name, const SaveOptions& options) {
    std::string target = name;
    MemoryOutput out;
    const SaveOutcome outcome =
        SaveTo(browser, node, target, options, [&]() -> EntryOutput& { return out; });
    if (outcome != SaveOutcome::Written) return std::nullopt;
    return out.Take();
}

namespace {

// A dot that starts the name belongs to the name, as one that ends it does.
bool HasExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < name.size();
}

// The extension of what a save writes by default, for a caption that has none: sounds are
// converted to WAV, pictures to BMP, and texts are texts.
std::string DefaultExtension(const Node& node) {
    const std::string ext = FileExt(node.key());
    if (IsSound(ext)) return ".wav";
    if (IsTexture(node) || ext == "xmg") return ".bmp";
    if (ext == "txt") return ".txt";
    return "";
}

}  // namespace

std::string ProposedSaveName(const Node& node) {
    std::string name = SafeFileName(node.text());
    if (IsArchiveFolder(node, FileExt(node.key()))) return name + ".xarc";
    if (!HasExtension(name)) name += DefaultExtension(node);
    return name;
}

}  // namespace orvane
