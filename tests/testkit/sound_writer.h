#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::testkit {

// The text fields of a sound entry's header, as written; tests may put anything in them.
struct SoundEntryLayout {
    std::string name = "sound";
    std::string stereo = "0";  // "1" for stereo
    std::string rate = "1";    // "1" for 44100 Hz, anything else 22050 Hz
    std::string data;
    std::optional<std::string> length;  // the data length field; data.size() when unset
    // ADPCM kind only.
    std::string blockSize = "2048";
    std::string sampleCount = "0";

    SoundEntryLayout& Name(std::string v) { return Set(name, std::move(v)); }
    SoundEntryLayout& Length(std::string v) { return Set(length, std::move(v)); }
    SoundEntryLayout& BlockSize(std::string v) { return Set(blockSize, std::move(v)); }
    SoundEntryLayout& SampleCount(std::string v) { return Set(sampleCount, std::move(v)); }

private:
    template <typename T>
    SoundEntryLayout& Set(T& field, std::string v) {
        field = std::move(v);
        return *this;
    }
};

// The fields most entries set; the others keep their defaults or are chained on.
inline SoundEntryLayout SoundLayout(std::string stereo, std::string rate, std::string data) {
    SoundEntryLayout layout;
    layout.stereo = std::move(stereo);
    layout.rate = std::move(rate);
    layout.data = std::move(data);
    return layout;
}

// The Sound kind (16-bit PCM): "Sound NAME", a zero byte, then " LENGTH STEREO 1 RATE 0 0 " and
// the samples.
std::string BuildPcmSoundEntry(const SoundEntryLayout& layout);

// The ADPCM kind: "Adpcm BLOCK NAME", a zero byte, then
// " SAMPLES STEREO 0 RATE 0 0 LENGTH " and the ADPCM blocks.
std::string BuildAdpcmSoundEntry(const SoundEntryLayout& layout);

// IMA ADPCM data as libsndfile encodes it into a WAV file: blocks in the standard layout.
struct AdpcmData {
    std::string blocks;
    int blockAlign = 0;
    std::int64_t frames = 0;
};

// Encodes 16-bit samples (interleaved when stereo) with libsndfile.
AdpcmData EncodeImaAdpcm(const std::vector<std::int16_t>& samples, int channels, int sampleRate);

// Stereo blocks of 2048 bytes from the standard layout into the game's, where each byte
// carries one sample of each channel, the first channel's in the high nibble.
std::string ToGameStereoLayout(const std::string& standardBlocks);

// Little-endian bytes of 16-bit samples.
std::string PcmBytes(const std::vector<std::int16_t>& samples);

}  // namespace orvane::testkit
