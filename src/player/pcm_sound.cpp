/*
 * Decodes a WAV file into interleaved 16-bit samples held in memory. DecodeWaveFile loads the
 * whole file into a ByteRange and gives libsndfile callbacks that read that memory through a
 * MemoryFile. It then checks the reported shape with CheckShape and pulls every frame in fixed
 * chunks with ReadAllFrames. For IMA ADPCM, the samples are cut to the "fact" chunk's count when
 * that count is shorter. PcmSound's length and frame lookups work from the channel count and
 * sample rate that a successful decode stores.
 */
#include "player/pcm_sound.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/byte_range.h"
#include "base/game_error.h"
#include "player/wave_audio.h"

namespace orvane {

namespace {

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
constexpr sf_count_t kReadChunkFrames = 16384;

// libsndfile reads the file from memory, so the mapping can be released as soon as decoding is
// done and nothing keeps the file open.
struct MemoryFile {
    const std::uint8_t* data;
    sf_count_t size;
    sf_count_t pos = 0;
};

sf_count_t MemoryLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    // SEEK_SET, and any other whence, counts from 0.
    sf_count_t base = whence == SEEK_CUR ? file->pos : whence == SEEK_END ? file->size : 0;
    sf_count_t target = base + offset;
    // A target outside 0..size fails with -1 and leaves pos unchanged. Seeking exactly to size,
    // the end, is allowed.
    if (target < 0 || target > file->size) return -1;
    file->pos = target;
    return file->pos;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    // n is the bytes left after pos, capped at count, and a negative count gives 0. For example,
    // size 100, pos 90 and count 64 copy 10 bytes.
    sf_count_t n =
        std::clamp<sf_count_t>(file->size - file->pos, 0, std::max<sf_count_t>(count, 0));
    std::memcpy(out, file->data + file->pos, static_cast<std::size_t>(n));
    file->pos += n;
    return n;
}

// The file is opened for reading only, so writes take nothing.
sf_count_t MemoryWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t MemoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

// The sample count of the "fact" chunk, which gives the exact length of a compressed sound;
// libsndfile counts whole IMA ADPCM blocks instead. The chunk comes before the samples.
std::optional<std::uint32_t> FactSampleCount(const ByteRange& file) {
    constexpr std::uint64_t kFirstChunk = 12;  // after "RIFF", its size and "WAVE"
    std::uint64_t pos = kFirstChunk;
    // Each chunk header needs 8 bytes: the id and the size. Checking pos <= size first keeps the
    // unsigned subtraction from wrapping when a chunk's size jumps past the end.
    while (pos <= file.size() && file.size() - pos >= 8) {
        std::string_view id = file.Bytes(pos, 4);
        std::uint64_t size = file.U32(pos + 4);
        // Reaching the samples before any fact chunk means there is no count.
        if (id == "data") return std::nullopt;
        if (id == "fact") {
            // The count needs 4 bytes, both by the chunk's declared size and by what the file
            // still holds.
            if (size < 4 || file.size() - pos - 8 < 4) return std::nullopt;
            return file.U32(pos + 8);
        }
        // For example, a chunk of size 5 at pos 12 puts the next one at 12 + 8 + 5 + 1 = 26.
        pos += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    return std::nullopt;
}

class SndFile {
public:
    explicit SndFile(MemoryFile& file) {
        SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
        // On success libsndfile fills info_. A null handle means it could not open the data as a
        // sound, which ok() reports.
        handle_ = sf_open_virtual(&io, SFM_READ, &info_, &file);
    }
    ~SndFile() {
        if (handle_ != nullptr) sf_close(handle_);
    }
    SndFile(const SndFile&) = delete;
    SndFile& operator=(const SndFile&) = delete;

    bool ok() const { return handle_ != nullptr; }
    const SF_INFO& info() const { return info_; }
    SNDFILE* get() const { return handle_; }

private:
    SF_INFO info_{};
    SNDFILE* handle_ = nullptr;
};

// Returns a WaveResult. kWaveBadFormat is for anything but WAV or WAVEX, mono or stereo, 1000 to
// 384000 Hz. kWaveTooLong is for frames whose 16-bit samples would pass kMaxDecodedBytes; for
// stereo that is 268435456 / 4 = 67108864 frames.
int CheckShape(const SF_INFO& info) {
    int type = info.format & SF_FORMAT_TYPEMASK;
    if (type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX) return kWaveBadFormat;
    if (info.channels < 1 || info.channels > 2) return kWaveBadFormat;
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) return kWaveBadFormat;
    if (info.frames < 0) return kWaveBadFormat;
    if (info.frames > kMaxDecodedBytes / (2 * info.channels)) return kWaveTooLong;
    return kWaveOk;
}

std::vector<std::int16_t> ReadAllFrames(SNDFILE* handle, int channels, std::int64_t expected) {
    std::vector<std::int16_t> samples;
    // The reserve follows the header's frame count, which CheckShape has already bounded.
    samples.reserve(static_cast<std::size_t>(expected * channels));
    std::vector<std::int16_t> chunk(static_cast<std::size_t>(kReadChunkFrames * channels));
    const std::size_t limit = static_cast<std::size_t>(kMaxDecodedBytes / 2);
    sf_count_t got;
    while ((got = sf_readf_short(handle, chunk.data(), kReadChunkFrames)) > 0) {
        // Only the frames actually read are copied from the last, partly filled chunk.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * channels);
        // The check comes after each insert, so the samples can exceed the limit by less than one
        // chunk.
        if (samples.size() >= limit) break;
    }
    return samples;
}

}  // namespace

std::int32_t PcmSound::LengthMs() const {
    // A default PcmSound has a rate of 0; this avoids the division.
    if (sampleRate <= 0) return 0;
    // The result is truncated: 100 frames at 44100 Hz give 100000 / 44100 = 2 ms.
    return static_cast<std::int32_t>(frames() * 1000 / sampleRate);
}

std::int64_t PcmSound::FrameAt(std::int32_t milliseconds) const {
    if (milliseconds <= 0) return 0;
    // Rounded up so that a position read back from the frame is not earlier than asked.
    std::int64_t frame = (static_cast<std::int64_t>(milliseconds) * sampleRate + 999) / 1000;
    // For example, 1 ms at 44100 Hz gives (44100 + 999) / 1000 = 45. A time past the end gives
    // frames(), the end position.
    return std::min(frame, frames());
}

int DecodeWaveFile(const std::string& path, PcmSound& sound) {
    // Resetting first means every failure leaves an empty sound with 0 channels.
    sound = PcmSound{};
    ByteRange bytes;
    try {
        bytes = ByteRange::WholeFile(path);
    } catch (const GameError&) {
        return kWaveUnreadable;
    }
    // The declaration order matters: bytes outlives memory and file, so sf_close still reads valid
    // memory.
    MemoryFile memory{bytes.data(), static_cast<sf_count_t>(bytes.size())};
    SndFile file(memory);
    if (!file.ok()) return kWaveBadFormat;
    const SF_INFO& info = file.info();
    if (int shape = CheckShape(info); shape != kWaveOk) return shape;

    std::vector<std::int16_t> samples = ReadAllFrames(file.get(), info.channels, info.frames);
    if ((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_IMA_ADPCM) {
        // A count of 0 says nothing useful about blocks that hold samples, so they are played.
        auto exact = FactSampleCount(bytes);
        // The count is per frame, so it is multiplied by the channels to get samples.
        std::size_t exactSamples = exact ? static_cast<std::size_t>(*exact) * info.channels : 0;
        // This only shortens the samples and never pads them.
        if (exactSamples > 0 && exactSamples < samples.size()) samples.resize(exactSamples);
    }
    // These fields are set only on success.
    sound.channels = info.channels;
    sound.sampleRate = info.samplerate;
    sound.samples = std::move(samples);
    return kWaveOk;
}

}  // namespace orvane
