// Support for tests that play real sound: waiting for states with a generous deadline, and
// recording what reaches the sound server's null sink.
#pragma once

#include <signal.h>
#include <sndfile.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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

#define SKIP_WITHOUT_SOUND_SERVER() \
    if (!SoundServerPresent())      \
    GTEST_SKIP() << "no sound server: start PulseAudio with a null sink to hear these tests"

// Records the null sink's monitor while it exists; the peak of what was heard tells sound
// from silence.
class MonitorRecording {
public:
    explicit MonitorRecording(const std::string& path) : path_(path) {
        parec_.setProgram(QStringLiteral("parec"));
        parec_.setArguments({QStringLiteral("--latency-msec=10"), QStringLiteral("-d"),
                             QStringLiteral("null.monitor"), QStringLiteral("--file-format=wav"),
                             QString::fromStdString(path)});
        parec_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        parec_.start();
        // The null sink sends its monitor nothing until it runs in short blocks for a
        // recorder; once data flows into the file, what is played next is recorded.
        const QString file = QString::fromStdString(path);
        started_ =
            parec_.waitForStarted() && WaitFor([&] {
                return QFileInfo(file).size() > kReadyBytes || parec_.state() != QProcess::Running;
            }) &&
            parec_.state() == QProcess::Running;
    }
    ~MonitorRecording() {
        if (parec_.state() != QProcess::NotRunning) {
            parec_.kill();
            parec_.waitForFinished();
        }
    }
    bool started() const { return started_; }

    // Stops the recorder as a user would (it finishes the file on SIGINT) and returns the
    // largest sample heard, 0 for silence, -1 when the recording cannot be read.
    int StopAndPeak() {
        ::kill(static_cast<pid_t>(parec_.processId()), SIGINT);
        parec_.waitForFinished();
        SF_INFO info{};
        SNDFILE* file = sf_open(path_.c_str(), SFM_READ, &info);
        if (file == nullptr) return -1;
        std::vector<short> chunk(4096 * std::max(info.channels, 1));
        int peak = 0;
        sf_count_t got;
        while ((got = sf_readf_short(file, chunk.data(), 4096)) > 0) {
            for (sf_count_t i = 0; i < got * info.channels; ++i)
                peak = std::max(peak, std::abs(chunk[i]));
        }
        sf_close(file);
        return peak;
    }

private:
    static constexpr qint64 kReadyBytes = 44 + 64 * 1024;  // header and about 0.4 s of audio
    std::string path_;
    QProcess parec_;
    bool started_ = false;
};

#define START_RECORDING(recording, dir, name)          \
    MonitorRecording recording((dir).path() + (name)); \
    if (!recording.started())                          \
    GTEST_SKIP() << "cannot record the null sink's monitor (parec, sink \"null\")"

}  // namespace orvane::soundtest
