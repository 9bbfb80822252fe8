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
    Close();
    if (QMediaDevices::audioOutputs().isEmpty()) return kWaveNoOutput;
    auto sound = std::make_shared<PcmSound>();
    if (int result = DecodeWaveFile(path, *sound); result != kWaveOk) return result;
    QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (int result = CheckOutput(output, *sound); result != kWaveOk) return result;
    sound_ = std::move(sound);
    output_ = output;
    length_ = sound_->LengthMs();
    from_ = 0;
    return kWaveOk;
}

// An output that is listed may still refuse to start (a sound server that went away); that is
// known only after a start, so a silent one is tried here and the file refused like a bad one.
int WaveDevice::CheckOutput(const QAudioDevice& output, const PcmSound& sound) {
    if (output.isNull()) return kWaveNoOutput;
    QAudioFormat format = PcmFormat(sound);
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
    if (!sound_) return;
    Halt();
    sound_.reset();
    output_ = QAudioDevice();
    length_ = 0;
    from_ = 0;
}

std::int32_t WaveDevice::Length() const {
    return length_;
}

std::int32_t WaveDevice::Position() const {
    if (!running_) return from_;
    qint64 at = from_ + clock_.elapsed();
    return static_cast<std::int32_t>(std::min<qint64>(at, length_));
}

int WaveDevice::Mode() const {
    return ClockRunning() ? kModePlaying : kModeStopped;
}

int WaveDevice::Play() {
    if (!sound_) return kWaveNotOpen;
    if (ClockRunning()) return kWaveOk;
    Halt();
    if (from_ < length_) {
        auto playback = new SinkPlayback(output_, sound_, sound_->FrameAt(from_), this);
        if (!playback->Start()) {
            delete playback;
            return kWaveNoOutput;
        }
        playback_ = playback;
    }
    running_ = true;
    clock_.start();
    return kWaveOk;
}

int WaveDevice::Stop() {
    if (!sound_) return kWaveNotOpen;
    Halt();
    return kWaveOk;
}

int WaveDevice::Seek(std::int32_t milliseconds) {
    if (!sound_) return kWaveNotOpen;
    Halt();
    from_ = std::clamp<std::int32_t>(milliseconds, 0, length_);
    return kWaveOk;
}

int WaveDevice::SeekToStart() {
    return Seek(0);
}

void WaveDevice::Halt() {
    bool timeUp = running_ && !ClockRunning();
    from_ = Position();
    running_ = false;
    if (!playback_) return;
    if (timeUp) {
        playback_->FinishThenDelete();
    } else {
        delete playback_.data();
    }
    playback_ = nullptr;
}

}  // namespace orvane
