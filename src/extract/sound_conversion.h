#pragma once

#include <QObject>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "base/byte_range.h"
#include "convert/sound_header.h"
#include "convert/sound_wav.h"
#include "extract/scratch_file.h"

namespace orvane {

class FileInProgress;
class GameBrowser;
class Node;
class NoticeSink;
class SourceCache;

// A sound node's entry and its header.
struct SoundEntry {
    ByteRange entry;
    SoundHeader header;
};

// The sound entry behind a node, or nothing when there is none to convert: the containing file
// is not found, or the sound is stereo and playStereoFiles ("Play &Stereo Files") is off.
// Throws when the entry cannot be read or its header is malformed. The game file is read
// through sources when there is a cache.
std::optional<SoundEntry> SoundEntryOf(const GameBrowser& browser, const Node& sound,
                                       bool playStereoFiles, SourceCache* sources = nullptr);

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

    // Starts converting the sound; null when nothing is written: the same silent cases as
    // CnvtIsn, or an error found before the writing goes on alone (reported under "CnvtIsn";
    // the space for the whole file is claimed first). An error while writing is reported on
    // the window's thread when it happens, and the file removed.
    static std::unique_ptr<SoundConversion> Start(GameBrowser& browser, const Node& sound,
                                                  bool playStereoFiles,
                                                  std::chrono::milliseconds headStart = kHeadStart);
    ~SoundConversion() override;

    const std::string& path() const { return path_; }

private:
    SoundConversion(NoticeSink& notices, const std::string& path, const SoundWav& wav,
                    std::chrono::milliseconds headStart);
    void Run(const std::stop_token& stop, const SoundWav& wav);
    void WriteRest(const std::stop_token& stop, const SoundWav& wav);
    void ReportFailure();

    NoticeSink& notices_;
    const std::string path_;
    ScratchFile file_;
    std::shared_ptr<FileInProgress> progress_;
    const std::chrono::milliseconds headStart_;
    std::exception_ptr failure_;
    std::jthread worker_;  // last: it stops and joins before the members it uses go
};

}  // namespace orvane
