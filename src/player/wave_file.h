#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

namespace orvane {

class FileInProgress;

// What a WAV file holds, as the audio output takes it: interleaved signed 16-bit frames.
struct WaveShape {
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;

    int frameBytes() const { return channels * static_cast<int>(sizeof(std::int16_t)); }
    // Whole milliseconds the sound lasts.
    std::int32_t LengthMs() const;
    // The first frame at or after a position, never past the end.
    std::int64_t FrameAt(std::int32_t milliseconds) const;
};

// A file held open for reads at any offset, from any thread. While this program is still
// writing it (FileInProgress), a read waits for the bytes it asks for.
class HeldFile {
public:
    // Null when the path is not a file that can be read.
    static std::shared_ptr<const HeldFile> Open(const std::string& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // The file's size; while it is being written, the size it will have.
    std::uint64_t size() const { return size_; }
    // Waits until the first end bytes are written (at once unless the file is being written),
    // the writing ends, or stop is requested.
    void WaitUntilWritten(std::uint64_t end, const std::stop_token& stop) const;
    // Up to count bytes from offset into out, waiting for them while the file is being written
    // unless wait is false or stop is requested; fewer at the end of what is there.
    std::size_t Read(std::uint64_t offset, void* out, std::size_t count, bool wait,
                     const std::stop_token& stop) const;

private:
    HeldFile(int fd, std::uint64_t size, std::shared_ptr<const FileInProgress> writing)
        : fd_(fd), size_(size), writing_(std::move(writing)) {}

    int fd_;
    std::uint64_t size_;
    std::shared_ptr<const FileInProgress> writing_;
};

// A WAV file whose frames are decoded as they are asked for, never all at once: 16-bit PCM or
// IMA ADPCM (and the other encodings libsndfile reads), mono or stereo. Only the header is read
// when it opens, so the length is known at once however long the sound.
class WaveFile {
public:
    // Opens the file's sound for reading from its first frame; reads give up when stop is
    // requested. Returns a WaveResult; file is set on success.
    static int Open(std::shared_ptr<const HeldFile> held, std::unique_ptr<WaveFile>& file,
                    std::stop_token stop = {});
    ~WaveFile();
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    const WaveShape& shape() const { return shape_; }
    // Moves to a frame, at most the last; false when the file cannot move there.
    bool Seek(std::int64_t frame);
    // Decodes up to count frames into out; fewer at the end of the sound or of what can be read.
    std::int64_t Read(std::int16_t* out, std::int64_t count);

    struct Io;  // what libsndfile reads through

private:
    explicit WaveFile(std::unique_ptr<Io> io);

    std::unique_ptr<Io> io_;
    SNDFILE* handle_ = nullptr;
    WaveShape shape_;
    std::int64_t next_ = 0;  // the frame the next read starts at
};

}  // namespace orvane
