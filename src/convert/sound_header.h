#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_range.h"
#include "base/result.h"

namespace orvane {

// The two kinds of sound entry: 16-bit PCM samples, or IMA ADPCM blocks.
enum class SoundFormat { Pcm, Adpcm };

// The text header that starts every sound entry: space-separated fields that end within the
// entry's first 100 bytes, after which the audio data starts.
class SoundHeader {
public:
    // Throws a malformed-file error when the header does not end within 100 bytes.
    static SoundHeader Parse(const ByteRange& entry);

    SoundFormat format() const { return format_; }
    // Where the audio data starts, relative to the entry.
    std::uint64_t dataOffset() const { return dataOffset_; }
    const std::vector<std::string>& fields() const { return fields_; }

    // The getters below throw a malformed-file error when their field is missing.
    // Exactly "1" marks a stereo sound.
    bool stereo() const;
    // The channel flag's value plus one.
    std::uint64_t channels() const;
    std::uint64_t dataLength() const;
    // 44100 when the rate flag is exactly "1", 22050 otherwise.
    std::uint32_t sampleRate() const;
    // ADPCM only: bytes per block and the total number of samples.
    std::uint64_t blockSize() const;
    std::uint64_t sampleCount() const;

    [[noreturn]] void Fail(const std::string& what) const { entry_.Fail(0, what); }

private:
    SoundHeader(const ByteRange& entry, SoundFormat format, std::uint64_t dataOffset,
                std::vector<std::string> fields)
        : entry_(entry), format_(format), dataOffset_(dataOffset), fields_(std::move(fields)) {}

    const std::string& Field(std::size_t index, const char* meaning) const;
    std::uint64_t Number(std::size_t index, const char* meaning) const;

    ByteRange entry_;
    SoundFormat format_;
    std::uint64_t dataOffset_;
    std::vector<std::string> fields_;
};

// Whether the sound entry that starts at entryStart in the file is marked stereo, read from its
// first 100 bytes without parsing the whole header (a load asks this of thousands of sounds):
// the second space-separated item after the first NUL (after nothing when there is no NUL) is
// exactly "1". A header without that item, an entry past the end of the file and a file that
// cannot be read are errors naming the file.
Result<bool> IsStereoSound(const std::string& path, std::uint64_t entryStart);

}  // namespace orvane
