// Saving the entry behind one node, converted where its kind and the target ask for it.
#include "extract/save_file.h"

#include "base/file_names.h"
#include "base/game_error.h"
#include "base/member_tag.h"
#include "extract/decode.h"
#include "extract/entry_files.h"
#include "extract/safe_file_name.h"
#include "extract/source_cache.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node.h"
#include "gamedata/node_names.h"

namespace orvane {

namespace {

OpenGameFile Opener(SourceCache* sources) {
    if (sources == nullptr) return {};
    return [sources](const std::string& path) { return sources->WholeFile(path); };
}

// The progress bar has the share first; the caller hears it after.
ProgressFn ProgressOf(BrowserHost& host, const ProgressFn& also) {
    return [&host, also](int percent) {
        host.SetProgress(percent);
        if (also) also(percent);
    };
}

// The target's name decides the form (and an archive folder's gets ".xarc"); open makes the
// output under it. What the converters say is added to notices; the save's own failures throw.
SaveOutcome SaveLocated(GameBrowser& browser, const Node& node, std::string& target,
                        const SaveOptions& options, const OpenOutput& open,
                        std::vector<Notice>& notices) {
    const LocatedEntry entry = LocateEntry(browser.location(), node, Opener(options.sources));
    if (entry.file.empty()) throw entry.bytes.error();
    // The placeholder of a set not listed yet has no member tag to copy bytes by.
    if (node.parent() != nullptr && node.key() == PlaceholderKey(node.parent()->key())) {
        throw GameError(kSubscriptOutOfRange, "Subscript out of range");
    }
    if (entry.kind == EntryKind::Archive && ExtensionOf(target) != "xarc") target += ".xarc";
    const SaveForm form = SaveFormOf(entry, ExtensionOf(target));
    Converted converted;
    {
        BusyScope busy(browser.host(),
                       form == SaveForm::Sound && IsLongConversion(entry, options.playStereoFiles));
        converted =
            WriteEntry(entry, form, open,
                       {options.playStereoFiles, ProgressOf(browser.host(), options.progress)});
    }
    if (converted.written) return SaveOutcome::Written;
    if (converted.failure && converted.failure->notice) {
        notices.push_back(*converted.failure->notice);
    }
    // A texture or a sound that gave nothing has said why; an image that gave nothing is an
    // error of the save.
    if (form == SaveForm::Image || form == SaveForm::ImagePng) {
        throw MalformedFileError(entry.file, TagOffset(entry.tag), "the image cannot be decoded");
    }
    return SaveOutcome::NothingWritten;
}

SaveResult SaveTo(GameBrowser& browser, const Node& node, std::string& target,
                  const SaveOptions& options, const OpenOutput& open) {
    SaveResult result;
    try {
        result.outcome = SaveLocated(browser, node, target, options, open, result.notices);
    } catch (const TargetRefusedError&) {
        result.notices.push_back(ErrorNotice("SaveFile"));
        result.outcome = SaveOutcome::TargetRefused;
    } catch (const std::exception&) {
        result.notices.push_back(ErrorNotice("SaveFile"));
        result.outcome = SaveOutcome::Failed;
    }
    return result;
}

}  // namespace

SaveResult SaveFile(GameBrowser& browser, const Node& node, std::string& target,
                    const SaveOptions& options) {
    std::optional<OutputFile> file;
    return SaveTo(browser, node, target, options,
                  [&]() -> EntryOutput& { return file.emplace(target); });
}

SavedBytes SaveFileBytes(GameBrowser& browser, const Node& node, const std::string& name,
                         const SaveOptions& options) {
    std::string target = name;
    MemoryOutput out;
    SaveResult result =
        SaveTo(browser, node, target, options, [&]() -> EntryOutput& { return out; });
    if (result.outcome != SaveOutcome::Written) return {std::nullopt, std::move(result.notices)};
    return {out.Take(), std::move(result.notices)};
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
    switch (KindOf(node)) {
        case EntryKind::Sound:
            return ".wav";
        case EntryKind::Texture:
        case EntryKind::Image:
            return ".bmp";
        case EntryKind::Text:
            return ".txt";
        default:
            return "";
    }
}

}  // namespace

std::string ProposedSaveName(const Node& node) {
    std::string name = SafeFileName(node.text());
    if (KindOf(node) == EntryKind::Archive) return name + ".xarc";
    if (!HasExtension(name)) name += DefaultExtension(node);
    return name;
}

std::string PngSaveName(const Node& node, const std::string& name) {
    const EntryKind kind = KindOf(node);
    if (kind != EntryKind::Texture && kind != EntryKind::Image) return name;
    const std::string extension = ExtensionOf(name);
    const bool named = HasExtension(name);
    if (named && extension == "png") return name;
    if (named && extension == "bmp") return name.substr(0, name.size() - 3) + "png";
    return kind == EntryKind::Texture ? name + ".png" : name;
}

}  // namespace orvane
