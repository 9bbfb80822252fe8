#include "player/wave_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/file_in_progress.h"
#include "player/wave_audio.h"

namespace orvane {

namespace {

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
// What must be written of a file still being written before its header is read: the header
// and the first blocks, which libsndfile reads when it opens the file.
constexpr std::uint64_t kHeaderProbeBytes = 64 * 1024;
// Chunks looked at for the "fact" chunk before the sound's data; headers hold a few.
constexpr int kMaxHeaderChunks = 64;

std::uint32_t Le32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
}

}  // namespace

std::int32_t WaveShape::LengthMs() const {
    if (sampleRate <= 0) return 0;
    return static_cast<std::int32_t>(frames * 1000 / sampleRate);
}

std::int64_t WaveShape::FrameAt(std::int32_t milliseconds) const {
    if (milliseconds <= 0) return 0;
    // Rounded up so that a position read back from the frame is not earlier than asked.
    std::int64_t frame = (static_cast<std::int64_t>(milliseconds) * sampleRate + 999) / 1000;
    return std::min(frame, frames);
}

// ---- HeldFile ---------------------------------------------------------------------------------

std::shared_ptr<const HeldFile> HeldFile::Open(const std::string& path) {
    // Looked up first: a writer announces the file only once it is in place.
    std::shared_ptr<const FileInProgress> writing = FileInProgress::Find(path);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const std::uint64_t size = writing ? writing->finalSize() : info.st_size;
    return std::shared_ptr<const HeldFile>(new HeldFile(fd, size, std::move(writing)));
}

HeldFile::~HeldFile() {
    ::close(fd_);
}

void HeldFile::WaitUntilWritten(std::uint64_t end, const std::stop_token& stop) const {
    if (writing_) writing_->WaitFor(std::min(end, size_), stop);
}

std::size_t HeldFile::Read(std::uint64_t offset, void* out, std::size_t count, bool wait,
                           const std::stop_token& stop) const {
    if (offset >= size_) return 0;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
    if (wait) WaitUntilWritten(offset + count, stop);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd_, static_cast<char*>(out) + done, count - done,
                            static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// ---- WaveFile ---------------------------------------------------------------------------------

// libsndfile reads the file through these, each reader at its own place. While the header is
// read, nothing is waited for: libsndfile looks for chunks after the data, which a file still
// being written does not have yet.
struct WaveFile::Io {
    std::shared_ptr<const HeldFile> held;
    std::stop_token stop;
    sf_count_t pos = 0;
    bool wait = false;

    static Io& Of(void* user) { return *static_cast<Io*>(user); }
    static sf_count_t Length(void* user) { return static_cast<sf_count_t>(Of(user).held->size()); }
    static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
        Io& io = Of(user);
        const sf_count_t size = Length(user);
        sf_count_t base = whence == SEEK_CUR ? io.pos : whence == SEEK_END ? size : 0;
        if (offset > size || offset < -size) return -1;
        sf_count_t target = base + offset;
        if (target < 0 || target > size) return -1;
        return io.pos = target;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* user) {
        Io& io = Of(user);
        if (count <= 0) return 0;
        std::size_t n = io.held->Read(static_cast<std::uint64_t>(io.pos), out,
                                      static_cast<std::size_t>(count), io.wait, io.stop);
        io.pos += static_cast<sf_count_t>(n);
        return static_cast<sf_count_t>(n);
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* user) { return Of(user).pos; }

    std::optional<std::uint32_t> FactSampleCount() const;
    bool ReadAt(std::uint64_t offset, unsigned char* out, std::size_t count) const {
        return held->Read(offset, out, count, true, stop) == count;
    }
};

// The sample count of the "fact" chunk, which gives the exact length of a compressed sound;
// libsndfile counts whole IMA ADPCM blocks instead. The chunk comes before the samples.
std::optional<std::uint32_t> WaveFile::Io::FactSampleCount() const {
    std::uint64_t pos = 12;  // after "RIFF", its size and "WAVE"
    for (int i = 0; i < kMaxHeaderChunks; ++i) {
        unsigned char chunk[8];
        if (!ReadAt(pos, chunk, sizeof chunk)) return std::nullopt;
        const std::string_view id(reinterpret_cast<const char*>(chunk), 4);
        const std::uint32_t size = Le32(chunk + 4);
        if (id == "data") return std::nullopt;
        if (id == "fact") {
            unsigned char count[4];
            if (size < 4 || !ReadAt(pos + 8, count, sizeof count)) return std::nullopt;
            return Le32(count);
        }
        pos += 8 + std::uint64_t{size} + (size & 1);  // chunks are padded to an even size
    }
    return std::nullopt;
}

namespace {

int CheckShape(const SF_INFO& info) {
    int type = info.format & SF_FORMAT_TYPEMASK;
    if (type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX) return kWaveBadFormat;
    if (info.channels < 1 || info.channels > 2) return kWaveBadFormat;
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) return kWaveBadFormat;
    if (info.frames < 0) return kWaveBadFormat;
    // The player counts milliseconds in 32 bits.
    if (info.frames >
        std::int64_t{std::numeric_limits<std::int32_t>::max()} * info.samplerate / 1000)
        return kWaveTooLong;
    return kWaveOk;
}

}  // namespace

int WaveFile::Open(std::shared_ptr<const HeldFile> held, std::unique_ptr<WaveFile>& file,
                   std::stop_token stop) {
    file.reset();
    auto io = std::make_unique<Io>();
    io->held = std::move(held);
    io->stop = std::move(stop);
    io->held->WaitUntilWritten(kHeaderProbeBytes, io->stop);
    std::unique_ptr<WaveFile> wave(new WaveFile(std::move(io)));
    SF_VIRTUAL_IO calls{Io::Length, Io::Seek, Io::Read, Io::Write, Io::Tell};
    SF_INFO info{};
    wave->handle_ = sf_open_virtual(&calls, SFM_READ, &info, wave->io_.get());
    if (wave->handle_ == nullptr) return kWaveBadFormat;
    if (int shape = CheckShape(info); shape != kWaveOk) return shape;

    wave->io_->wait = true;
    std::int64_t frames = info.frames;
    if ((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_IMA_ADPCM) {
        // A count of 0 says nothing useful about blocks that hold samples, so they are played.
        auto exact = wave->io_->FactSampleCount();
        if (exact && *exact > 0 && *exact < frames) frames = *exact;
    }
    wave->shape_ = {info.channels, info.samplerate, frames};
    file = std::move(wave);
    return kWaveOk;
}

WaveFile::WaveFile(std::unique_ptr<Io> io) : io_(std::move(io)) {}

WaveFile::~WaveFile() {
    if (handle_ != nullptr) sf_close(handle_);
}

bool WaveFile::Seek(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, shape_.frames);
    // At the end there is nothing left to decode, whatever libsndfile counts.
    if (frame < shape_.frames && sf_seek(handle_, frame, SEEK_SET) < 0) return false;
    next_ = frame;
    return true;
}

std::int64_t WaveFile::Read(std::int16_t* out, std::int64_t count) {
    count = std::min(count, shape_.frames - next_);
    if (count <= 0) return 0;
    sf_count_t got = sf_readf_short(handle_, out, count);
    if (got <= 0) return 0;
    next_ += got;
    return got;
}

}  // namespace orvane
