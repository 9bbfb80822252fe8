#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// A decoded sound: interleaved signed 16-bit frames, ready for the audio output.
struct PcmSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    std::int64_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    int frameBytes() const { return channels * static_cast<int>(sizeof(std::int16_t)); }
    // Whole milliseconds the sound lasts.
    std::int32_t LengthMs() const;
    // The first frame at or after a position, never past the end.
    std::int64_t FrameAt(std::int32_t milliseconds) const;
};

// The decoded sound may hold at most this many bytes; a longer file is refused rather than
// letting a header's sample count decide how much memory is taken.
inline constexpr std::int64_t kMaxDecodedBytes = 256LL * 1024 * 1024;

// Decodes a WAV file, 16-bit PCM or IMA ADPCM (and the other encodings libsndfile reads), mono
// or stereo. The file is read once and not held afterwards. Returns a WaveResult.
int DecodeWaveFile(const std::string& path, PcmSound& sound);

}  // namespace orvane
