#pragma once

#include <QObject>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "convert/sound_wav.h"
#include "extract/scratch_file.h"
#include "platform/notice.h"

namespace orvane {

class FileInProgress;
struct LocatedEntry;
class NoticeSink;

// The scratch file the player's sounds are converted into, "IssOut.wav".
std::string SoundScratchPath();

// A sound converted into the scratch file "IssOut.wav" for the player, which may open and play
// the file at once: its header and first seconds are written before Start returns, and a
// worker thread writes the rest while readers of the file wait for the bytes not yet written
// (FileInProgress). However long the sound, starting it takes the same short time and the
// window stays free. Dropping the conversion stops the worker and waits for it; a file left
// unfinished is removed.
class SoundConversion : public QObject {
    Q_OBJECT
public:
    // The worker holds back this long, or until a reader needs more than is written, so that
    // the player's start does not share the machine with the writing.
    static constexpr std::chrono::milliseconds kHeadStart{200};

    // What starting came to: the conversion, or none, with the error notice ("Error: CnvtIsn")
    // when an error was found before the writing goes on alone.
    struct Started {
        std::unique_ptr<SoundConversion> conversion;
        std::optional<Notice> notice;
    };

    // Starts converting the sound; no conversion when nothing is written: the same quiet cases
    // as saving it (its file not found, a stereo sound while playStereoFiles is off), or an
    // error (the space for the whole file is claimed first). An error while writing is told to
    // failures on the thread that started the conversion when it happens, and the file
    // removed.
    static Started Start(const LocatedEntry& sound, bool playStereoFiles, NoticeSink& failures,
                         std::chrono::milliseconds headStart = kHeadStart);
    ~SoundConversion() override;

    const std::string& path() const { return path_; }

private:
    SoundConversion(NoticeSink& failures, const std::string& path, const SoundWav& wav,
                    std::chrono::milliseconds headStart);
    void Run(const std::stop_token& stop, const SoundWav& wav);
    bool WriteRest(const std::stop_token& stop, const SoundWav& wav);
    void ReportFailure();

    NoticeSink& failures_;
    const std::string path_;
    ScratchFile file_;
    std::shared_ptr<FileInProgress> progress_;
    const std::chrono::milliseconds headStart_;
    std::exception_ptr failure_;
    std::jthread worker_;  // last: it stops and joins before the members it uses go
};

}  // namespace orvane
