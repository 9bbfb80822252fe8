// Support for tests that play real sound: waiting for states with a generous deadline, and
// recording what reaches the sound server's null sink.
#pragma once

#include <QAudioDevice>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

#include "testkit/machine_needs.h"

namespace orvane::soundtest {

constexpr int kDeadlineMs = 15000;  // generous: a deadline for a state, never a measure of speed

// Runs events until the condition holds or the deadline passes; true when it holds.
inline bool WaitFor(const std::function<bool()>& condition, int deadlineMs = kDeadlineMs) {
    QDeadlineTimer deadline(deadlineMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Lets events run for a while (the output playing the rest of a sound).
inline void RunEvents(int ms) {
    WaitFor([] { return false; }, ms);
}

inline bool SoundServerPresent() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

#define SKIP_WITHOUT_SOUND_SERVER()                                                        \
    do {                                                                                   \
        if (!SoundServerPresent()) {                                                       \
            SKIP_OR_FAIL_IN_CI(                                                            \
                "no sound server: start PulseAudio with a null sink to hear these tests"); \
        }                                                                                  \
    } while (false)

// Records the null sink's monitor while it exists, as raw samples read from the recorder as
// they come; the peak of what was heard tells sound from silence. One recording serves for
// several sounds in turn: the recorder takes seconds to start, and each sound's peak is taken
// on its own.
class MonitorRecording {
public:
    MonitorRecording() {
        parec_.setProgram(QStringLiteral("parec"));
        parec_.setArguments({QStringLiteral("--raw"), QStringLiteral("--latency-msec=10"),
                             QStringLiteral("-d"), QStringLiteral("null.monitor"),
                             QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                             QStringLiteral("--channels=2")});
        parec_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        parec_.start();
        // The null sink sends its monitor nothing until it runs in short blocks for a
        // recorder; once samples flow, what is played next is recorded.
        started_ = parec_.waitForStarted() && WaitFor([&] {
                       Drain();
                       return received_ > kReadyBytes || parec_.state() != QProcess::Running;
                   }) &&
                   parec_.state() == QProcess::Running;
        TakePeak();
    }
    ~MonitorRecording() {
        if (parec_.state() != QProcess::NotRunning) {
            parec_.kill();
            parec_.waitForFinished();
        }
    }
    bool started() const { return started_; }

    // The largest sample heard since the last call (or since the recording started), 0 for
    // silence.
    int TakePeak() {
        Drain();
        return std::exchange(peak_, 0);
    }

private:
    static constexpr qint64 kReadyBytes = 64 * 1024;  // about 0.4 s of audio

    // Reads what the recorder wrote so far; the samples are 16-bit little-endian.
    void Drain() {
        pending_ += parec_.readAllStandardOutput();
        const qsizetype whole = pending_.size() / 2 * 2;
        for (qsizetype i = 0; i < whole; i += 2) {
            const auto sample =
                static_cast<std::int16_t>(static_cast<std::uint8_t>(pending_[i]) |
                                          static_cast<std::uint8_t>(pending_[i + 1]) << 8);
            peak_ = std::max(peak_, std::abs(static_cast<int>(sample)));
        }
        received_ += whole;
        pending_.remove(0, whole);
    }

    QProcess parec_;
    QByteArray pending_;  // an odd byte waits for its partner
    qint64 received_ = 0;
    int peak_ = 0;
    bool started_ = false;
};

#define START_RECORDING(recording)                                                              \
    MonitorRecording recording;                                                                 \
    do {                                                                                        \
        if (!recording.started()) {                                                             \
            SKIP_OR_FAIL_IN_CI("cannot record the null sink's monitor (parec, sink \"null\")"); \
        }                                                                                       \
    } while (false)

}  // namespace orvane::soundtest
