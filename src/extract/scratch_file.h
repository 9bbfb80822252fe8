#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// A scratch file written from start to end while it may already be read. Creating it moves
// the old file at the path aside (removing a long sound's file takes a while; RemoveAside()
// does it later) and claims the space for the whole file, so that a full disk is found before
// anything is written. Unless completed, the file is removed when dropped or abandoned.
// Failures throw a path/file access error naming the path.
class ScratchFile {
public:
    ScratchFile(std::string path, std::uint64_t size);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    void Write(std::string_view bytes);
    std::uint64_t written() const { return written_; }
    // Closes the file as it is, whole.
    void Complete();
    // Closes and removes the file.
    void Abandon();
    void RemoveAside();

private:
    void Close();

    std::string path_;
    std::string aside_;
    int fd_ = -1;
    std::uint64_t written_ = 0;
    bool settled_ = false;  // completed or abandoned
};

}  // namespace orvane
