// The converters as the tree calls them: find the entry's bytes from the node, convert, write
// the output file, and tell the user about failures.
#include "extract/converters.h"

#include <chrono>
#include <filesystem>

#include "base/game_error.h"
#include "base/member_tag.h"
#include "convert/sound_wav.h"
#include "convert/tm_texture.h"
#include "convert/xmg_decoder.h"
#include "extract/entry_files.h"
#include "extract/sound_conversion.h"
#include "extract/source_cache.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node.h"
#include "platform/error_report.h"
#include "platform/paths.h"
#include "platform/platform_services.h"

namespace orvane {

namespace {

// How often the windows repaint during a long conversion.
constexpr std::chrono::milliseconds kRepaintInterval{50};

// An empty output path means the scratch file; the scratch folder is made if it went missing.
void ChooseOutput(std::string& outputPath, const std::string& scratchFile) {
    if (!outputPath.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(ScratchFolder(), ignored);
    outputPath = scratchFile;
}

ByteRange LocatedEntry(const GameBrowser& browser, const Node& node, const std::string& tag,
                       SourceCache* sources) {
    std::string path = LocateGameFile(browser.location(), node.key()).value();
    return sources != nullptr ? EntryRange(sources->WholeFile(path), tag) : EntryRange(path, tag);
}

}  // namespace

std::string TextureScratchPath() {
    return ScratchFolder() + "TmOut.bmp";
}
std::string SoundScratchPath() {
    return ScratchFolder() + "IssOut.wav";
}

bool ConvertTexture(GameBrowser& browser, const Node& texture, const OpenOutput& open,
                    SourceCache* sources) {
    try {
        const Node* textureSet = texture.parent();
        if (textureSet == nullptr) throw InvalidArgumentError();
        ByteRange entry = LocatedEntry(browser, texture, textureSet->tag(), sources);
        if (!HasTmMagic(entry)) {
            browser.Tell({"invalid .tm file", "CnvtTm"});
            return false;
        }
        std::optional<std::string> bmp = TmTextureToBmp(entry, texture.text());
        if (!bmp) return false;
        WriteOutput(open, *bmp);
        return true;
    } catch (const TargetRefusedError&) {
        throw;  // the folder written to, not the entry: the caller's to report
    } catch (...) {
        browser.Tell(ErrorNotice("CnvtTm"));
        return false;
    }
}

std::string CnvtTm(GameBrowser& browser, const Node& texture, std::string& outputPath) {
    std::optional<OutputFile> file;
    const bool written = ConvertTexture(browser, texture, [&]() -> EntryOutput& {
        ChooseOutput(outputPath, TextureScratchPath());
        return file.emplace(outputPath);
    });
    return written ? outputPath : "";
}

DecodedImage DecodeImage(GameBrowser& browser, const Node& image, SourceCache* sources) {
    try {
        ByteRange entry = LocatedEntry(browser, image, image.tag(), sources);
        BrowserHost& host = browser.host();
        Picture picture = DecodeXmg(entry, [&host](int percent) { host.SetProgress(percent); });
        if (picture.empty()) entry.Fail(0, "the image cannot be decoded");
        return {std::move(picture), {}};
    } catch (const PictureLimitError&) {
        // A picture refused for its size says why in a box of its own.
        browser.Tell(ErrorNotice("CnvtXmg"));
        return {{}, ErrorText(ErrorOf(std::current_exception()))};
    } catch (...) {
        return {{}, ErrorText(ErrorOf(std::current_exception()))};
    }
}

Picture CnvtXmg(GameBrowser& browser, const Node& image, SourceCache* sources) {
    return DecodeImage(browser, image, sources).picture;
}

bool ConvertSound(GameBrowser& browser, const Node& sound, bool playStereoFiles,
                  const OpenOutput& open, SourceCache* sources) {
    try {
        std::optional<SoundEntry> entry = SoundEntryOf(browser, sound, playStereoFiles, sources);
        if (!entry) return false;
        BrowserHost& host = browser.host();
        BusyScope busy(host, NeedsStereoRearrangement(entry->header));
        const SoundWav wav(entry->entry, entry->header);
        EntryOutput& out = open();
        // Written as it is converted; the windows repaint now and then, but take no input.
        std::chrono::steady_clock::time_point repainted;
        wav.Write([&out](std::string_view piece) { out.Write(piece); },
                  [&](int percent) {
                      host.SetProgress(percent);
                      const auto now = std::chrono::steady_clock::now();
                      if (now - repainted < kRepaintInterval) return;
                      repainted = now;
                      host.KeepWindowsPainted();
                  });
        out.Commit();
        return true;
    } catch (const TargetRefusedError&) {
        throw;  // the folder written to, not the entry: the caller's to report
    } catch (...) {
        browser.Tell(ErrorNotice("CnvtIsn"));
        return false;
    }
}

std::string CnvtIsn(GameBrowser& browser, const Node& sound, std::string& outputPath,
                    bool playStereoFiles) {
    ChooseOutput(outputPath, SoundScratchPath());
    std::optional<OutputFile> file;
    const bool written = ConvertSound(browser, sound, playStereoFiles,
                                      [&]() -> EntryOutput& { return file.emplace(outputPath); });
    return written ? outputPath : "";
}

}  // namespace orvane
