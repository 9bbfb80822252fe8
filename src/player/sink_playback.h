#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <cstdint>
#include <memory>

#include "player/wave_file.h"

class QAudioSink;

namespace orvane {

class PcmSource;

// One run of a sound through the audio output, from a start frame to the end and a short
// silence after it, decoded as the output asks. The output is stopped as soon as it has run
// dry. It lives on the thread that feeds the output.
class SinkPlayback : public QObject {
    Q_OBJECT
public:
    SinkPlayback(const QAudioDevice& output, std::unique_ptr<WaveFile> wave,
                 std::int64_t startFrame, QObject* parent);
    ~SinkPlayback() override;

    // False when the output refused to start (it says so only through its error state).
    bool Start();
    // Lets what is left play out, then deletes itself; used once the sound's own time is up,
    // since the output lags behind the clock and stopping it then would cut the sound's end.
    void FinishThenDelete();

private:
    void OnStateChanged();

    QAudioSink* sink_;
    PcmSource* source_;
    bool deleteWhenDone_ = false;
};

// The audio format the output is asked for: the sound's own rate and channels, 16-bit.
QAudioFormat PcmFormat(const WaveShape& shape);

}  // namespace orvane
