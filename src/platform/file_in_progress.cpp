/*
 * Lets one writer publish how far a file is written and lets readers block until enough bytes
 * exist. A process-wide map from path to a weak reference records each Begin, and Find hands
 * readers a shared reference while the writer lives. Readers record the furthest byte they want,
 * which wakes a writer in AwaitDemand; Advance and End wake readers. End or destruction removes
 * the map entry only if it still names this writer.
 */
#include "platform/file_in_progress.h"

#include <map>

namespace orvane {

namespace {

// The announcements of this process, by path.
struct Announcements {
    struct Entry {
        std::weak_ptr<FileInProgress> writer;
        // Compared in Forget so that an older writer ending cannot remove a newer writer's entry
        // for the same path.
        const FileInProgress* address;  // told apart without taking a reference
    };
    std::mutex mutex;
    std::map<std::string, Entry> byPath;
};

Announcements& TheAnnouncements() {
    static Announcements announcements;
    return announcements;
}

// Forgets the announcement for path unless a newer writer has taken the path over.
void Forget(const std::string& path, const FileInProgress* writer) {
    Announcements& all = TheAnnouncements();
    std::lock_guard lock(all.mutex);
    auto found = all.byPath.find(path);
    if (found != all.byPath.end() && found->second.address == writer) all.byPath.erase(found);
}

}  // namespace

std::shared_ptr<FileInProgress> FileInProgress::Begin(const std::string& path,
                                                      std::uint64_t finalSize) {
    auto writer = std::make_shared<FileInProgress>(path, finalSize);
    Announcements& all = TheAnnouncements();
    std::lock_guard lock(all.mutex);
    // A second Begin for the same path replaces the entry; the earlier writer still works for
    // those holding it but Find no longer returns it.
    all.byPath[path] = {writer, writer.get()};
    return writer;
}

std::shared_ptr<FileInProgress> FileInProgress::Find(const std::string& path) {
    Announcements& all = TheAnnouncements();
    std::lock_guard lock(all.mutex);
    auto found = all.byPath.find(path);
    return found == all.byPath.end() ? nullptr : found->second.writer.lock();
}

FileInProgress::FileInProgress(std::string path, std::uint64_t finalSize)
    : path_(std::move(path)), finalSize_(finalSize) {}

FileInProgress::~FileInProgress() {
    Forget(path_, this);
}

void FileInProgress::Advance(std::uint64_t written) {
    {
        std::lock_guard lock(mutex_);
        written_ = written;
    }
    changed_.notify_all();
}

void FileInProgress::End() {
    // Forgotten first: a reader woken by the end no longer finds the writer.
    Forget(path_, this);
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

bool FileInProgress::AwaitDemand(std::chrono::milliseconds patience, std::stop_token stop) const {
    std::unique_lock lock(mutex_);
    // With a stop token this returns the predicate's value, so false means patience ran out or
    // stop was requested with no unmet demand.
    return changed_.wait_for(lock, stop, patience, [&] { return wanted_ > written_; });
}

std::uint64_t FileInProgress::WaitFor(std::uint64_t end, std::stop_token stop) const {
    std::unique_lock lock(mutex_);
    Want(end);
    changed_.wait(lock, stop, [&] { return ended_ || written_ >= end; });
    return written_;
}

void FileInProgress::WaitForEnd() const {
    std::unique_lock lock(mutex_);
    Want(finalSize_);
    changed_.wait(lock, [&] { return ended_; });
}

void FileInProgress::Want(std::uint64_t end) const {
    if (end > written_ && end > wanted_) {
        wanted_ = end;
        changed_.notify_all();
    }
}

}  // namespace orvane
