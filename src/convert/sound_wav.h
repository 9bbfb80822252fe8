#pragma once

#include <cstdint>
#include <string>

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

// The WAV file for a sound entry: PCM for the Sound kind, IMA ADPCM for the other kind, stereo
// ADPCM blocks rearranged (progress reported per block). Throws a malformed-file error when a
// field is missing, out of range, or the data runs past the entry.
std::string SoundToWav(const ByteRange& entry, const SoundHeader& header,
                       const ProgressFn& progress = {});

// The byte size of the file SoundToWav writes, from the header alone (stereo ADPCM holds whole
// blocks). Throws as SoundToWav does for a missing field or data that runs past the entry.
std::uint64_t WavFileSize(const ByteRange& entry, const SoundHeader& header);

}  // namespace orvane
