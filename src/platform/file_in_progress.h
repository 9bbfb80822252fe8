#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

namespace orvane {

// A file that this program is still writing while other parts of it already read it (a sound
// converted while it plays). The writer announces the file's final size, then how many bytes
// from the start are written, and at last that it is done; readers wait for the bytes they need
// rather than take a short file for a whole one. Both sides know the file by the same path.
class FileInProgress {
public:
    // Announces that the file at path is being written and will hold finalSize bytes. The
    // announcement ends with End(), or when the writer's last reference goes.
    static std::shared_ptr<FileInProgress> Begin(const std::string& path, std::uint64_t finalSize);
    // The announcement for path, or null when nothing is being written there.
    static std::shared_ptr<FileInProgress> Find(const std::string& path);

    FileInProgress(std::string path, std::uint64_t finalSize);
    ~FileInProgress();
    FileInProgress(const FileInProgress&) = delete;
    FileInProgress& operator=(const FileInProgress&) = delete;

    // The writer: bytes from the start that are now written, and the end of the writing (done
    // or given up; readers then take the file as it stands).
    void Advance(std::uint64_t written);
    void End();
    // The writer, when it may hold back: waits until a reader waits for bytes not yet written,
    // patience passes, or stop is requested. Whether a reader waits for such bytes then.
    bool AwaitDemand(std::chrono::milliseconds patience, std::stop_token stop) const;

    std::uint64_t finalSize() const { return finalSize_; }
    // Waits until at least end bytes are written, the writing ends, or stop is requested;
    // returns how many bytes are written then.
    std::uint64_t WaitFor(std::uint64_t end, std::stop_token stop = {}) const;
    // Waits until the writing ends. A reader waiting for the end wants every byte: a writer
    // holding back goes on.
    void WaitForEnd() const;

private:
    // A reader is about to wait for the bytes up to end; the mutex is held.
    void Want(std::uint64_t end) const;

    const std::string path_;
    const std::uint64_t finalSize_;
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    std::uint64_t written_ = 0;
    mutable std::uint64_t wanted_ = 0;  // the most any reader has waited for
    bool ended_ = false;
};

}  // namespace orvane
