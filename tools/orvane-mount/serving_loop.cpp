#include "serving_loop.h"

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace orvane::mount {

namespace {

// One request taken and answered; false once the session has ended (or failed, in result).
bool ServeOne(fuse_session* session, fuse_buf& buffer, int& result) {
    const int received = fuse_session_receive_buf(session, &buffer);
    if (received == -EINTR || received == -EAGAIN) return !fuse_session_exited(session);
    if (received <= 0) {
        result = received;  // 0: unmounted or ended by a signal
        return false;
    }
    fuse_session_process_buf(session, &buffer);
    return true;
}

}  // namespace

ServingLoop::ServingLoop(fuse_session* session)
    : session_(session), serving_(std::this_thread::get_id()), helper_([this] { Help(); }) {}

ServingLoop::~ServingLoop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
    }
    wake_.notify_one();
    helper_.join();
}

int ServingLoop::Run() {
    fuse_buf buffer{};
    int result = 0;
    while (!fuse_session_exited(session_)) {
        SetBusy(false);
        if (!ServeOne(session_, buffer, result)) break;
    }
    std::free(buffer.mem);
    return result;
}

void ServingLoop::LongWork() {
    if (std::this_thread::get_id() == serving_) SetBusy(true);
}

void ServingLoop::SetBusy(bool busy) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (busy_ == busy) return;
        busy_ = busy;
    }
    if (busy) wake_.notify_one();
}

void ServingLoop::Help() {
    // Signals that end the mount go to the serving thread, whose wait for a request they end.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    fuse_buf buffer{};
    int result = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return busy_ || ended_; });
        if (ended_) break;
        lock.unlock();
        const bool going = ServeOne(session_, buffer, result);
        lock.lock();
        if (!going) break;
    }
    std::free(buffer.mem);
}

}  // namespace orvane::mount
