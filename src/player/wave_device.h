#pragma once

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <memory>

#include "player/pcm_sound.h"
#include "player/wave_audio.h"

namespace orvane {

class SinkPlayback;

// The wave-audio device: decodes a WAV file with libsndfile when it is opened and plays it
// through the default audio output. The position comes from the device's own clock, clamped
// to the length, because the output's own count of played time lags and stalls.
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
    // Halts the clock where it stands and ends the output: cut off while the sound's time is
    // still running, left to play out once it is up.
    void Halt();
    static int CheckOutput(const QAudioDevice& output, const PcmSound& sound);

    std::shared_ptr<const PcmSound> sound_;
    QAudioDevice output_;
    std::int32_t length_ = 0;
    std::int32_t from_ = 0;  // the stopped position, or where the running clock started
    bool running_ = false;
    QElapsedTimer clock_;
    QPointer<SinkPlayback> playback_;
};

}  // namespace orvane
