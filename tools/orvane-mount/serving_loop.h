#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "fuse_requests.h"

namespace orvane::mount {

// Serves the kernel's requests on the calling thread. A second thread takes requests only
// while the first is busy with long work (LongWork), so that other readers are served
// meanwhile: each request of a lone reader wakes the same thread, which on a machine of several
// processors is far cheaper than the kernel's handing requests to waiting threads in turn.
class ServingLoop {
public:
    explicit ServingLoop(fuse_session* session);
    // Waits for the helper, which ends once the session is unmounted.
    ~ServingLoop();
    ServingLoop(const ServingLoop&) = delete;
    ServingLoop& operator=(const ServingLoop&) = delete;

    // Serves until the session ends: 0 when it was unmounted or a signal ended it, else a
    // negated errno value.
    int Run();
    // Called inside a request before work that may take long: when on the serving thread, the
    // helper takes requests until that request is answered.
    void LongWork();

private:
    void Help();
    void SetBusy(bool busy);

    fuse_session* session_;
    std::thread::id serving_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool busy_ = false;
    bool ended_ = false;
    std::thread helper_;  // last: it starts once the rest is made
};

}  // namespace orvane::mount
