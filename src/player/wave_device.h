#pragma once

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QObject>
#include <memory>
#include <stop_token>

#include "player/audio_thread.h"
#include "player/wave_audio.h"
#include "player/wave_file.h"

namespace orvane {

class SinkPlayback;

// The wave-audio device: opens a WAV file by reading its header, holds the file while it is
// loaded, and plays it through the default audio output, decoding on the audio thread as the
// output asks; so a long sound starts as soon as a short one. The position comes from the
// device's own clock, clamped to the length, because the output's own count of played time
// lags and stalls.
class WaveDevice : public QObject, public WaveAudio {
    Q_OBJECT
public:
    explicit WaveDevice(QObject* parent = nullptr);
    ~WaveDevice() override;

    int Open(const std::string& path) override;
    void Close() override;
    std::int32_t Length() const override;
    std::int32_t Position() const override;
    int Mode() const override;
    int Play() override;
    int Stop() override;
    int Seek(std::int32_t milliseconds) override;
    int SeekToStart() override;

private:
    bool ClockRunning() const { return running_ && Position() < length_; }
    // Starts a run of the sound from the stopped position on the audio thread.
    int StartPlayback();
    // Halts the clock where it stands and ends the output: cut off while the sound's time is
    // still running, left to play out once it is up.
    void Halt();
    static int CheckOutput(const QAudioDevice& output, const WaveShape& shape);

    std::shared_ptr<const HeldFile> file_;
    WaveShape shape_;
    // Requested when the file is released, so that no read waits on for bytes still coming.
    std::stop_source release_;
    QAudioDevice output_;
    std::int32_t length_ = 0;
    std::int32_t from_ = 0;  // the stopped position, or where the running clock started
    bool running_ = false;
    QElapsedTimer clock_;
    AudioThread audio_;
    // The run in progress; it lives on the audio thread and is only handed there.
    SinkPlayback* playback_ = nullptr;
};

}  // namespace orvane
