/*
 * Builds the bytes of sound entries for tests. BuildPcmSoundEntry and BuildAdpcmSoundEntry write a
 * text header, a zero byte, space-separated fields and then the data, which PcmBytes or
 * EncodeImaAdpcm can supply. EncodeImaAdpcm has libsndfile write a whole WAV file into a
 * MemoryFile through its virtual I/O callbacks, then ReadWavChunks takes the block align, frame
 * count and data chunk back out of those bytes. ToGameStereoLayout rearranges stereo ADPCM blocks
 * before they are used as entry data.
 */
#include "testkit/sound_writer.h"

#include <sndfile.h>

#include <cstring>
#include <stdexcept>

#include "testkit/bytes.h"

namespace orvane::testkit {

namespace {

// The only stereo block size ToGameStereoLayout accepts; any other total size is rejected.
constexpr std::size_t kStereoBlock = 2048;

// Puts a space before every field and one after the last, e.g. {"4", "0"} gives " 4 0 "; an empty
// list gives a single space.
std::string Join(const std::vector<std::string>& fields) {
    std::string out;
    for (const std::string& f : fields) out += " " + f;
    return out + " ";
}

// A growing in-memory file for libsndfile's virtual I/O.
struct MemoryFile {
    // pos is the offset of the next read or write and may lie past the end after a seek.
    std::string bytes;
    sf_count_t pos = 0;

    static sf_count_t Length(void* self) {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes.size());
    }
    // Any whence other than SEEK_SET or SEEK_CUR counts from the end; the new position is not
    // bounded by the length.
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto* f = static_cast<MemoryFile*>(self);
        sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : Length(self);
        f->pos = base + offset;
        return f->pos;
    }
    // The count is cut to the bytes left after pos, so a read at or past the end returns 0.
    static sf_count_t Read(void* ptr, sf_count_t count, void* self) {
        auto* f = static_cast<MemoryFile*>(self);
        sf_count_t available = std::max<sf_count_t>(0, Length(self) - f->pos);
        count = std::min(count, available);
        std::memcpy(ptr, f->bytes.data() + f->pos, static_cast<std::size_t>(count));
        f->pos += count;
        return count;
    }
    // The file grows to fit the write; writing after a seek past the end leaves zero bytes in the
    // gap, since resize fills with them.
    static sf_count_t Write(const void* ptr, sf_count_t count, void* self) {
        auto* f = static_cast<MemoryFile*>(self);
        auto end = static_cast<std::size_t>(f->pos + count);
        if (f->bytes.size() < end) f->bytes.resize(end);
        std::memcpy(f->bytes.data() + f->pos, ptr, static_cast<std::size_t>(count));
        f->pos += count;
        return count;
    }
    static sf_count_t Tell(void* self) { return static_cast<MemoryFile*>(self)->pos; }
};

// Little-endian: the bytes 01 02 00 00 give 0x0201, or 513. All four bytes from at must exist.
std::uint32_t U32At(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
    return v;
}

// The fmt block align, the fact frame count and the data chunk of a WAV file.
AdpcmData ReadWavChunks(const std::string& wav) {
    AdpcmData data;
    // Chunks start after the 12-byte RIFF header; each has a 4-byte id and a 4-byte size, and the
    // loop needs a whole chunk header to go on.
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        std::string id = wav.substr(at, 4);
        std::uint32_t size = U32At(wav, at + 4);
        // Block align is the 16-bit field 12 bytes into the fmt body, after format tag, channels,
        // sample rate and byte rate.
        if (id == "fmt ")
            data.blockAlign = static_cast<std::uint8_t>(wav[at + 20]) |
                              static_cast<std::uint8_t>(wav[at + 21]) << 8;
        // The first 32-bit field of the fact body is the frame count.
        if (id == "fact") data.frames = U32At(wav, at + 8);
        if (id == "data") data.blocks = wav.substr(at + 8, size);
        // Chunk bodies are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return data;
}

}  // namespace

std::string BuildPcmSoundEntry(const SoundEntryLayout& layout) {
    // Without a set length the field is the data size in decimal, so 8 bytes of data give " 8 1 1
    // 1 0 0 " for a stereo 44100 Hz layout.
    std::string length = layout.length.value_or(std::to_string(layout.data.size()));
    return std::string("Sound ") + layout.name + '\0' +
           Join({length, layout.stereo, "1", layout.rate, "0", "0"}) + layout.data;
}

std::string BuildAdpcmSoundEntry(const SoundEntryLayout& layout) {
    std::string length = layout.length.value_or(std::to_string(layout.data.size()));
    return "Adpcm " + layout.blockSize + " " + layout.name + '\0' +
           Join({layout.sampleCount, layout.stereo, "0", layout.rate, "0", "0", length}) +
           layout.data;
}

AdpcmData EncodeImaAdpcm(const std::vector<std::int16_t>& samples, int channels, int sampleRate) {
    MemoryFile file;
    // These callbacks route every read, seek and write libsndfile makes into file.bytes.
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write,
                     &MemoryFile::Tell};
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (sf == nullptr) throw std::runtime_error(std::string("libsndfile: ") + sf_strerror(nullptr));
    // The count is in samples, not frames: N stereo frames take 2N interleaved samples.
    sf_write_short(sf, samples.data(), static_cast<sf_count_t>(samples.size()));
    // The file is closed before parsing so that libsndfile has finished writing its header and
    // chunks.
    sf_close(sf);
    AdpcmData data = ReadWavChunks(file.bytes);
    // An empty data chunk or a zero align means ReadWavChunks found no data or no fmt chunk.
    if (data.blocks.empty() || data.blockAlign == 0) {
        throw std::runtime_error("libsndfile wrote no ADPCM data");
    }
    return data;
}

std::string ToGameStereoLayout(const std::string& standardBlocks) {
    if (standardBlocks.size() % kStereoBlock != 0) {
        throw std::invalid_argument("stereo data is not made of 2048-byte blocks");
    }
    // Working on a copy keeps each block's first 8 bytes unchanged while every read still comes
    // from the original input.
    std::string out = standardBlocks;
    for (std::size_t block = 0; block < out.size(); block += kStereoBlock) {
        // After the 8 header bytes, each 8-byte group holds 4 bytes of the first channel then 4 of
        // the second, each byte two samples with the earlier in the low nibble. Example: first
        // 0x21 and second 0x43 become 0x13 and 0x24.
        for (std::size_t g = block + 8; g < block + kStereoBlock; g += 8) {
            for (int j = 0; j < 4; ++j) {
                auto first = static_cast<std::uint8_t>(standardBlocks[g + j]);
                auto second = static_cast<std::uint8_t>(standardBlocks[g + 4 + j]);
                // Samples 2j and 2j+1 of each channel; the earlier sits in the low nibble.
                out[g + 2 * j] = static_cast<char>((first & 0x0F) << 4 | (second & 0x0F));
                out[g + 2 * j + 1] = static_cast<char>((first & 0xF0) | second >> 4);
            }
        }
    }
    return out;
}

std::string PcmBytes(const std::vector<std::int16_t>& samples) {
    Bytes out;
    for (std::int16_t s : samples) out.I16(s);
    return out;
}

}  // namespace orvane::testkit
