#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_range.h"
#include "convert/sound_header.h"
#include "convert/xmg_decoder.h"

namespace orvane {

// Stereo ADPCM entries come in blocks of this size whatever their header says.
inline constexpr std::uint64_t kStereoBlockSize = 2048;

struct PcmWavFormat {
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint32_t dataLength;
};

struct ImaAdpcmWavFormat {
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint16_t blockAlign;
    std::uint16_t samplesPerBlock;
    std::uint32_t sampleCount;
    std::uint32_t dataLength;
};

// The 44-byte header of a 16-bit PCM WAV file.
std::string PcmWavHeader(const PcmWavFormat& format);
// The 60-byte header of an IMA ADPCM WAV file (format tag 0x11, 4 bits per sample, fact chunk).
std::string ImaAdpcmWavHeader(const ImaAdpcmWavFormat& format);

// Whether the entry holds stereo ADPCM, whose blocks must be rearranged for players.
bool NeedsStereoRearrangement(const SoundHeader& header);

// Rewrites one stereo block from the game's layout (each byte one sample of each channel, the
// first channel in the high nibble) to the standard one (per 8 samples, 4 bytes of the first
// channel, then 4 of the second, the earlier sample in the low nibble). The 8 bytes of block
// headers are copied. in and out hold kStereoBlockSize bytes and do not overlap.
void RearrangeStereoBlock(const std::uint8_t* in, std::uint8_t* out);

// Receives a WAV file piece by piece, in order.
using WavPieceSink = std::function<void(std::string_view piece)>;

// The largest piece a WAV file is handed over in: a long sound never sits whole in memory, and
// a piece of rearranged blocks stays in the cache until it is written.
inline constexpr std::size_t kWavPieceBytes = 256 * 1024;

// The WAV file for a sound entry: PCM for the Sound kind, IMA ADPCM for the other kind, stereo
// ADPCM blocks rearranged. Its header and size are settled when it is made; the data is
// converted while it is written.
class SoundWav {
public:
    // Throws a malformed-file error when a field is missing, out of range, or the data runs
    // past the entry.
    SoundWav(const ByteRange& entry, const SoundHeader& header);

    // The whole file's bytes: the header and the data (whole blocks for stereo).
    std::uint64_t size() const;
    // The file's pieces: the header, then the data in pieces of at most kWavPieceBytes.
    std::uint64_t pieces() const;
    // Hands the pieces from first up to end (all of them unless told) to sink, in order;
    // stereo ADPCM reports its progress per block. An exception from sink ends the writing.
    void Write(const WavPieceSink& sink, const ProgressFn& progress = {}, std::uint64_t first = 0,
               std::uint64_t end = UINT64_MAX) const;

private:
    std::uint64_t dataBytes() const;
    // The index-th piece of data, rearranged into buffer.
    std::string_view StereoPiece(std::uint64_t index, std::vector<std::uint8_t>& buffer,
                                 const ProgressFn& progress, int& shown) const;

    ByteRange entry_;
    std::uint64_t dataOffset_;
    std::uint32_t dataLength_;
    bool rearranged_;
    std::string header_;
};

// The whole WAV file for a sound entry in memory (small sounds, tests and fuzzing).
std::string SoundToWav(const ByteRange& entry, const SoundHeader& header,
                       const ProgressFn& progress = {});

// The byte size of the file SoundToWav writes, from the header alone (stereo ADPCM holds whole
// blocks). Throws as SoundToWav does for a missing field or data that runs past the entry.
std::uint64_t WavFileSize(const ByteRange& entry, const SoundHeader& header);

}  // namespace orvane
