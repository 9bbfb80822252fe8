#include "extract/sound_conversion.h"

#include "extract/decode.h"
#include "platform/error_report.h"
#include "platform/file_in_progress.h"
#include "platform/paths.h"

namespace orvane {

namespace {

// Written before the player is handed the file, so that it starts without waiting for the
// worker: the header and the first piece of data, 1.5 s of sound at the least (44100 Hz 16-bit
// stereo), well beyond the head start.
constexpr std::uint64_t kPiecesBeforePlaying = 2;

constexpr const char* kSoundConverter = "CnvtIsn";

}  // namespace

std::string SoundScratchPath() {
    return ScratchFolder() + "IssOut.wav";
}

SoundConversion::Started SoundConversion::Start(const LocatedEntry& sound, bool playStereoFiles,
                                                NoticeSink& failures,
                                                std::chrono::milliseconds headStart) {
    Result<std::optional<SoundWav>> wav = SoundWavOf(sound, playStereoFiles);
    if (!wav) return {nullptr, ErrorNotice(kSoundConverter, wav.error())};
    if (!wav->has_value()) return {};
    try {
        return {std::unique_ptr<SoundConversion>(
                    new SoundConversion(failures, SoundScratchPath(), **wav, headStart)),
                std::nullopt};
    } catch (const std::exception&) {
        return {nullptr, ErrorNotice(kSoundConverter, std::current_exception())};
    }
}

SoundConversion::SoundConversion(NoticeSink& failures, const std::string& path, const SoundWav& wav,
                                 std::chrono::milliseconds headStart)
    : failures_(failures), path_(path), file_(path, wav.size()), headStart_(headStart) {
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
        if (WriteRest(stop, wav)) {
            file_.Complete();
        } else {
            file_.Abandon();
        }
    } catch (const std::exception&) {
        failure_ = std::current_exception();
        file_.Abandon();
        QMetaObject::invokeMethod(this, &SoundConversion::ReportFailure);
    }
    // Readers that hold the file read what is there; later ones find it whole or not at all.
    progress_->End();
    file_.RemoveAside();
}

// Piece by piece, asking between them whether the conversion was dropped: false when it was,
// before the file was whole.
bool SoundConversion::WriteRest(const std::stop_token& stop, const SoundWav& wav) {
    for (std::uint64_t piece = kPiecesBeforePlaying; piece < wav.pieces(); ++piece) {
        if (stop.stop_requested()) return false;
        wav.Write(
            [&](std::string_view bytes) {
                file_.Write(bytes);
                progress_->Advance(file_.written());
            },
            {}, piece, piece + 1);
    }
    return true;
}

void SoundConversion::ReportFailure() {
    failures_.Tell(ErrorNotice(kSoundConverter, failure_));
}

}  // namespace orvane
