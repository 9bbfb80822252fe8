#include "extract/sound_conversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/game_error.h"
#include "extract/converters.h"
#include "gamedata/game_browser.h"
#include "gamedata/global.h"
#include "gamedata/node.h"
#include "platform/error_report.h"
#include "platform/file_in_progress.h"
#include "platform/paths.h"

namespace orvane {

namespace {

// Unwinds the worker when the conversion is dropped before it is done.
struct Stopped {};

GameError CannotWrite(const std::string& path, int error) {
    return GameError(kPathFileAccessError, "Cannot write " + path + ": " + std::strerror(error));
}

// A new file in place of the old one: a reader that still holds the old one keeps it whole.
int CreateFresh(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw CannotWrite(path, errno);
    return fd;
}

void WritePiece(int fd, const std::string& path, std::string_view piece) {
    while (!piece.empty()) {
        ssize_t n = ::write(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw CannotWrite(path, n < 0 ? errno : ENOSPC);
        piece.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

std::optional<SoundEntry> SoundEntryOf(const GameBrowser& browser, const Node& sound,
                                       bool playStereoFiles) {
    const std::string path = LocateGameFile(browser.location(), sound.key());
    if (path.empty()) return std::nullopt;
    ByteRange entry = EntryRange(path, sound.tag());
    SoundHeader header = SoundHeader::Parse(entry);
    if (header.stereo() && !playStereoFiles) return std::nullopt;
    return SoundEntry{entry, header};
}

std::unique_ptr<SoundConversion> SoundConversion::Start(GameBrowser& browser, const Node& node,
                                                        bool playStereoFiles) {
    try {
        std::optional<SoundEntry> sound = SoundEntryOf(browser, node, playStereoFiles);
        if (!sound) return nullptr;
        const SoundWav wav(sound->entry, sound->header);
        const std::string path = SoundScratchPath();
        const int fd = CreateFresh(path);
        return std::unique_ptr<SoundConversion>(
            new SoundConversion(browser.services(), path, fd, wav));
    } catch (...) {
        ReportError(browser.services(), "CnvtIsn");
        return nullptr;
    }
}

SoundConversion::SoundConversion(PlatformServices& services, std::string path, int fd,
                                 const SoundWav& wav)
    : services_(services),
      path_(std::move(path)),
      fd_(fd),
      progress_(FileInProgress::Begin(path_, wav.size())),
      worker_([this, wav](std::stop_token stop) { Run(stop, wav); }) {}

SoundConversion::~SoundConversion() {
    worker_.request_stop();
    worker_.join();
}

void SoundConversion::Run(const std::stop_token& stop, const SoundWav& wav) {
    bool complete = false;
    try {
        WriteAll(stop, wav);
        complete = true;
    } catch (const Stopped&) {
    } catch (...) {
        failure_ = std::current_exception();
    }
    if (!complete) ::unlink(path_.c_str());
    if (failure_) QMetaObject::invokeMethod(this, &SoundConversion::ReportFailure);
    // Readers that hold the file read what is there; later ones find it whole or not at all.
    progress_->End();
}

void SoundConversion::WriteAll(const std::stop_token& stop, const SoundWav& wav) {
    std::uint64_t written = 0;
    try {
        wav.Write([&](std::string_view piece) {
            if (stop.stop_requested()) throw Stopped{};
            WritePiece(fd_, path_, piece);
            written += piece.size();
            progress_->Advance(written);
        });
    } catch (...) {
        ::close(fd_);
        throw;
    }
    if (::close(fd_) != 0) throw CannotWrite(path_, errno);
}

void SoundConversion::ReportFailure() {
    ReportError(services_, "CnvtIsn", failure_);
}

}  // namespace orvane
