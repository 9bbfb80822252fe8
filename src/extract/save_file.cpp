// Saving the entry behind one node, converted where its kind and the target ask for it.
#include "extract/save_file.h"

#include "base/game_error.h"
#include "base/member_tag.h"
#include "convert/bmp_writer.h"
#include "extract/converters.h"
#include "extract/entry_files.h"
#include "extract/safe_file_name.h"
#include "extract/source_cache.h"
#include "gamedata/game_browser.h"
#include "gamedata/global.h"
#include "gamedata/node.h"
#include "platform/common_dialogs.h"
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
void CopyRaw(const Node& node, const std::string& source, const std::string& target,
             SourceCache* sources) {
    ByteRange file = sources ? sources->WholeFile(source) : ByteRange::WholeFile(source);
    if (node.key().find('|') == std::string::npos) {
        WriteOutputFile(target, file.Bytes(0, file.size()));
        return;
    }
    if (!IsMemberTag(node.tag())) {
        throw GameError(kInvalidArgument, "Not an archive member: " + node.key());
    }
    ByteRange member = file.Sub(TagOffset(node.tag()), TagLength(node.tag()));
    WriteOutputFile(target, member.Bytes(0, member.size()));
}

SaveOutcome Converted(const std::string& written) {
    return written.empty() ? SaveOutcome::NothingWritten : SaveOutcome::Written;
}

SaveOutcome SaveImage(GameBrowser& browser, const Node& node, const std::string& source,
                      const std::string& target) {
    Picture picture = CnvtXmg(browser, node);
    if (picture.empty()) {
        throw MalformedFileError(source, TagOffset(node.tag()), "the image cannot be decoded");
    }
    WriteOutputFile(target, Bmp24(picture));
    return SaveOutcome::Written;
}

SaveOutcome SaveLocated(GameBrowser& browser, const Node& node, const std::string& source,
                        std::string& target, const SaveOptions& options) {
    // Every texture is converted, whatever its name says.
    if (IsTexture(node)) return Converted(CnvtTm(browser, node, target));
    const std::string ext = FileExt(node.key());
    if (ext == "txt" && !IsMemberTag(node.tag())) {
        WriteOutputFile(target, node.tag() + "\r\n");
    } else if (IsArchiveFolder(node, ext)) {
        if (FileExt(target) != "xarc") target += ".xarc";
        CopyRaw(node, source, target, options.sources);
    } else if (ext == "xmg" && FileExt(target) == "bmp") {
        return SaveImage(browser, node, source, target);
    } else if (IsSound(ext) && FileExt(target) == "wav") {
        return Converted(CnvtIsn(browser, node, target, options.playStereoFiles));
    } else {
        CopyRaw(node, source, target, options.sources);
    }
    return SaveOutcome::Written;
}

}  // namespace

SaveOutcome SaveFile(GameBrowser& browser, const Node& node, std::string& target,
                     const SaveOptions& options) {
    try {
        const std::string source = LocateGameFile(browser.location(), node.key());
        if (source.empty()) throw FileNotFoundError();
        return SaveLocated(browser, node, source, target, options);
    } catch (...) {
        ReportError(browser.services(), "SaveFile");
        return SaveOutcome::Failed;
    }
}

std::string ProposedSaveName(const Node& node) {
    std::string name = SafeFileName(node.text());
    if (IsArchiveFolder(node, FileExt(node.key()))) name += ".xarc";
    return name;
}

bool SaveNodeAs(GameBrowser& browser, const Node& node, const SaveOptions& options) {
    std::optional<std::string> path = AskSavePath(browser.services(), ProposedSaveName(node));
    if (!path) return false;
    return SaveFile(browser, node, *path, options) != SaveOutcome::Failed;
}

}  // namespace orvane
