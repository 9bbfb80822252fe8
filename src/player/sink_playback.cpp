#include "player/sink_playback.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QTimer>

#include "player/pcm_source.h"

namespace orvane {

namespace {
// Silence after the sound: the output reports running dry about 100 ms before its last frames
// have been heard.
constexpr int kSilenceMs = 150;
// How long a finishing run may take beyond its remaining audio before it is cut off anyway.
constexpr int kFinishGraceMs = 2000;
}  // namespace

QAudioFormat PcmFormat(const WaveShape& shape) {
    QAudioFormat format;
    format.setSampleRate(shape.sampleRate);
    format.setChannelCount(shape.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

SinkPlayback::SinkPlayback(const QAudioDevice& output, std::unique_ptr<WaveFile> wave,
                           std::int64_t startFrame, QObject* parent)
    : QObject(parent) {
    const WaveShape shape = wave->shape();
    const std::int64_t silenceFrames = std::int64_t{shape.sampleRate} * kSilenceMs / 1000;
    sink_ = new QAudioSink(output, PcmFormat(shape), this);
    source_ = new PcmSource(std::move(wave), startFrame, silenceFrames, this);
    connect(sink_, &QAudioSink::stateChanged, this, &SinkPlayback::OnStateChanged);
}

SinkPlayback::~SinkPlayback() {
    // Stopping the output may run the thread's events, among them the thread's own teardown,
    // which deletes the objects living there: this one must not be among them any more.
    setParent(nullptr);
    // Stop before the source goes: the output must not pull from a deleted device.
    sink_->disconnect(this);
    sink_->stop();
}

bool SinkPlayback::Start() {
    sink_->start(source_);
    return sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState;
}

void SinkPlayback::FinishThenDelete() {
    if (deleteWhenDone_) return;
    deleteWhenDone_ = true;
    if (sink_->state() == QAudio::StoppedState) {
        deleteLater();
        return;
    }
    const auto& format = sink_->format();
    const qint64 remainingMs = format.durationForBytes(source_->bytesAvailable()) / 1000;
    QTimer::singleShot(remainingMs + kFinishGraceMs, this, &QObject::deleteLater);
}

void SinkPlayback::OnStateChanged() {
    switch (sink_->state()) {
        case QAudio::IdleState:
            // Ran dry: the sound and its silence have been handed over.
            if (source_->atEnd()) sink_->stop();
            break;
        case QAudio::StoppedState:
            if (deleteWhenDone_) deleteLater();
            break;
        default:
            break;
    }
}

}  // namespace orvane
