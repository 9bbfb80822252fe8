#include "extract/sound_conversion.h"

#include "base/member_tag.h"
#include "extract/converters.h"
#include "extract/source_cache.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node.h"
#include "platform/error_report.h"
#include "platform/file_in_progress.h"

namespace orvane {

namespace {

// Unwinds the worker when the conversion is dropped before it is done.
struct Stopped {};

// Written before the player is handed the file, so that it starts without waiting for the
// worker: the header and the first piece of data, 1.5 s of sound at the least (44100 Hz 16-bit
// stereo), well beyond the head start.
constexpr std::uint64_t kPiecesBeforePlaying = 2;

}  // namespace

std::optional<SoundEntry> SoundEntryOf(const GameBrowser& browser, const Node& sound,
                                       bool playStereoFiles, SourceCache* sources) {
    const Result<std::string> path = LocateGameFile(browser.location(), sound.key());
    if (!path) return std::nullopt;
    ByteRange entry = sources != nullptr ? EntryRange(sources->WholeFile(*path), sound.tag())
                                         : EntryRange(*path, sound.tag());
    SoundHeader header = SoundHeader::Parse(entry);
    if (header.stereo() && !playStereoFiles) return std::nullopt;
    return SoundEntry{entry, header};
}

std::unique_ptr<SoundConversion> SoundConversion::Start(GameBrowser& browser, const Node& node,
                                                        bool playStereoFiles,
                                                        std::chrono::milliseconds headStart) {
    try {
        std::optional<SoundEntry> sound = SoundEntryOf(browser, node, playStereoFiles);
        if (!sound) return nullptr;
        const SoundWav wav(sound->entry, sound->header);
        return std::unique_ptr<SoundConversion>(
            new SoundConversion(browser.notices(), SoundScratchPath(), wav, headStart));
    } catch (...) {
        browser.Tell(ErrorNotice("CnvtIsn"));
        return nullptr;
    }
}

SoundConversion::SoundConversion(NoticeSink& notices, const std::string& path, const SoundWav& wav,
                                 std::chrono::milliseconds headStart)
    : notices_(notices), path_(path), file_(path, wav.size()), headStart_(headStart) {
    wav.Write([this](std::string_view piece) { file_.Write(piece); }, {}, 0, kPiecesBeforePlaying);
    // Readers learn the file's size and what is written of it before the worker goes on.
    progress_ = FileInProgress::Begin(path_, wav.size());
    progress_->Advance(file_.written());
    worker_ = std::jthread([this, wav](std::stop_token stop) { Run(stop, wav); });
}

SoundConversion::~SoundConversion() {
    worker_.request_stop();
    worker_.join();
}

void SoundConversion::Run(const std::stop_token& stop, const SoundWav& wav) {
    if (wav.pieces() > kPiecesBeforePlaying) progress_->AwaitDemand(headStart_, stop);
    try {
        WriteRest(stop, wav);
    } catch (const Stopped&) {
        file_.Abandon();
    } catch (...) {
        failure_ = std::current_exception();
        file_.Abandon();
        QMetaObject::invokeMethod(this, &SoundConversion::ReportFailure);
    }
    // Readers that hold the file read what is there; later ones find it whole or not at all.
    progress_->End();
    file_.RemoveAside();
}

void SoundConversion::WriteRest(const std::stop_token& stop, const SoundWav& wav) {
    wav.Write(
        [&](std::string_view piece) {
            if (stop.stop_requested()) throw Stopped{};
            file_.Write(piece);
            progress_->Advance(file_.written());
        },
        {}, kPiecesBeforePlaying);
    file_.Complete();
}

void SoundConversion::ReportFailure() {
    notices_.Tell(ErrorNotice("CnvtIsn", failure_));
}

}  // namespace orvane
