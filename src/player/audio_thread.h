#pragma once

#include <QThread>
#include <functional>

namespace orvane {

// A thread with its own event loop for the audio output: the output pulls its data there, so a
// sound is read and decoded off the window's thread and keeps playing while the window is busy.
// The thread starts when it is first used.
class AudioThread {
public:
    AudioThread() = default;
    // Deletes what lives on the thread, then ends it.
    ~AudioThread();
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    // Runs task on the thread and waits for it; objects it makes there take home() as parent.
    void Run(const std::function<void()>& task);
    // Runs task on the thread later, without waiting.
    void Post(std::function<void()> task);
    QObject* home() const { return home_; }

private:
    void Start();

    QThread thread_;
    QObject* home_ = nullptr;  // lives on the thread
};

}  // namespace orvane
