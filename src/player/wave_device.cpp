/*
 * Plays a held WAV file through the default output. Open checks the output, the file, its header
 * and a trial start before keeping anything. Play starts a SinkPlayback from the stopped position
 * and starts a clock, and Position is computed from that clock. Stop, Seek and Close all go
 * through Halt, which freezes the position and hands the run back to the audio thread to end.
 */
#include "player/wave_device.h"

#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <algorithm>

#include "player/sink_playback.h"

namespace orvane {

WaveDevice::WaveDevice(QObject* parent) : QObject(parent) {}

WaveDevice::~WaveDevice() {
    Close();
}

int WaveDevice::Open(const std::string& path) {
    // Closing first means a failed open leaves file_ empty, so later commands return kWaveNotOpen.
    Close();
    if (QMediaDevices::audioOutputs().isEmpty()) return kWaveNoOutput;
    std::shared_ptr<const HeldFile> file = HeldFile::Open(path);
    if (!file) return kWaveUnreadable;
    std::unique_ptr<WaveFile> header;
    if (int result = WaveFile::Open(file, header); result != kWaveOk) return result;
    QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (int result = CheckOutput(output, header->shape()); result != kWaveOk) return result;
    file_ = std::move(file);
    shape_ = header->shape();
    // A fresh stop source is made because Close requested stop on the old one, and its tokens
    // would stay stop-requested.
    release_ = std::stop_source();
    output_ = output;
    length_ = shape_.LengthMs();
    from_ = 0;
    return kWaveOk;
}

// An output that is listed may still refuse to start (a sound server that went away); that is
// known only after a start, so a silent one is tried here and the file refused like a bad one.
int WaveDevice::CheckOutput(const QAudioDevice& output, const WaveShape& shape) {
    if (output.isNull()) return kWaveNoOutput;
    QAudioFormat format = PcmFormat(shape);
    if (!output.isFormatSupported(format)) return kWaveBadFormat;
    QAudioSink probe(output, format);
    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    probe.start(&nothing);
    bool started = probe.error() == QAudio::NoError && probe.state() != QAudio::StoppedState;
    probe.stop();
    return started ? kWaveOk : kWaveNoOutput;
}

void WaveDevice::Close() {
    if (!file_) return;
    // Requested before Halt so that a read waiting for bytes of a file still being written gives
    // up.
    release_.request_stop();
    Halt();
    file_.reset();
    shape_ = {};
    output_ = QAudioDevice();
    length_ = 0;
    from_ = 0;
}

std::int32_t WaveDevice::Length() const {
    return length_;
}

std::int32_t WaveDevice::Position() const {
    if (!running_) return from_;
    // With from_ 2000 and 500 ms elapsed this gives 2500, never more than length_.
    qint64 at = from_ + clock_.elapsed();
    return static_cast<std::int32_t>(std::min<qint64>(at, length_));
}

int WaveDevice::Mode() const {
    return ClockRunning() ? kModePlaying : kModeStopped;
}

int WaveDevice::Play() {
    if (!file_) return kWaveNotOpen;
    // ClockRunning is false once the clock has passed the length, so Play at the end starts again.
    if (ClockRunning()) return kWaveOk;
    Halt();
    // At the end no run is started, but the clock starts anyway. Position then equals length_, so
    // Mode reports stopped at once.
    if (from_ < length_) {
        if (int result = StartPlayback(); result != kWaveOk) return result;
    }
    running_ = true;
    clock_.start();
    return kWaveOk;
}

int WaveDevice::StartPlayback() {
    int result = kWaveOk;
    audio_.Run([&] {
        std::unique_ptr<WaveFile> wave;
        // Each run opens its own WaveFile over the shared held file, with its own read position.
        result = WaveFile::Open(file_, wave, release_.get_token());
        if (result != kWaveOk) return;
        const std::int64_t start = shape_.FrameAt(from_);
        auto playback =
            std::make_unique<SinkPlayback>(output_, std::move(wave), start, audio_.home());
        if (!playback->Start()) {
            result = kWaveNoOutput;
            return;
        }
        // Released only after Start succeeds; on failure the unique_ptr deletes the playback while
        // still inside the lambda.
        playback_ = playback.release();
    });
    return result;
}

int WaveDevice::Stop() {
    if (!file_) return kWaveNotOpen;
    Halt();
    return kWaveOk;
}

int WaveDevice::Seek(std::int32_t milliseconds) {
    if (!file_) return kWaveNotOpen;
    Halt();
    // For a 12000 ms sound, Seek(-5) gives 0 and Seek(99999) gives 12000.
    from_ = std::clamp<std::int32_t>(milliseconds, 0, length_);
    return kWaveOk;
}

int WaveDevice::SeekToStart() {
    return Seek(0);
}

void WaveDevice::Halt() {
    // True when the clock ran but has passed the length: the sound's time is up, so its end is
    // left to play out.
    bool timeUp = running_ && !ClockRunning();
    // Read before running_ is cleared, so from_ keeps where the clock stands.
    from_ = Position();
    running_ = false;
    if (playback_ == nullptr) return;
    SinkPlayback* playback = playback_;
    playback_ = nullptr;
    // Ended on the audio thread, in order before any later run starts there.
    if (timeUp) {
        audio_.Post([playback] { playback->FinishThenDelete(); });
    } else {
        audio_.Post([playback] { delete playback; });
    }
}

}  // namespace orvane
