/*
 * Reads the space-separated text header of a sound entry. Parse takes the entry's first 100 bytes
 * and picks PCM or ADPCM by the leading magic. It finds the header's end by counting spaces after
 * the first zero byte, then keeps the split fields and the data offset. The getters read fields by
 * a per-format index and fail through the entry when a field is missing. IsStereoSound answers one
 * question from a plain file read, without building a SoundHeader.
 */
#include "convert/sound_header.h"

#include <algorithm>
#include <string_view>

#include "base/ascii.h"
#include "base/game_error.h"

namespace orvane {

namespace {

constexpr std::uint64_t kHeaderWindow = 100;
constexpr std::string_view kPcmMagic = "Sound";

// The header ends at the k-th space counted after the first zero byte; the character right
// after the zero byte is never counted.
constexpr int kPcmHeaderSpaces = 6;
constexpr int kAdpcmHeaderSpaces = 7;

// Field numbers of each kind.
struct FieldNumbers {
    std::size_t stereo, length, rate;
};
// Indices into fields(): for PCM the stereo flag is field 3, the data length field 2 and the rate
// flag field 5.
constexpr FieldNumbers kPcmFields{3, 2, 5};
constexpr FieldNumbers kAdpcmFields{4, 9, 6};
constexpr std::size_t kBlockSizeField = 1;
constexpr std::size_t kSampleCountField = 3;

const FieldNumbers& NumbersOf(SoundFormat format) {
    return format == SoundFormat::Pcm ? kPcmFields : kAdpcmFields;
}

// Every space ends a field. Consecutive spaces give empty fields and text without a space is one
// field, e.g. "a b  c" gives "a", "b", "", "c".
std::vector<std::string> SplitAtSpaces(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t begin = 0;
    while (true) {
        std::size_t space = text.find(' ', begin);
        fields.emplace_back(
            text.substr(begin, space == std::string_view::npos ? space : space - begin));
        if (space == std::string_view::npos) return fields;
        begin = space + 1;
    }
}

}  // namespace

SoundHeader SoundHeader::Parse(const ByteRange& entry) {
    const std::string_view window = entry.Bytes(0, std::min(kHeaderWindow, entry.size()));
    const SoundFormat format =
        window.substr(0, kPcmMagic.size()) == kPcmMagic ? SoundFormat::Pcm : SoundFormat::Adpcm;
    const int spaces = format == SoundFormat::Pcm ? kPcmHeaderSpaces : kAdpcmHeaderSpaces;

    const std::size_t zero = window.find('\0');
    // The zero byte and the character after it are skipped. Without a zero only the first
    // character is skipped, so a space at position 0 is never counted.
    std::size_t from = zero == std::string_view::npos ? 1 : zero + 2;
    std::size_t end = std::string_view::npos;
    for (int found = 0; found < spaces; ++found) {
        end = from < window.size() ? window.find(' ', from) : std::string_view::npos;
        if (end == std::string_view::npos) {
            // Fail throws, so after the loop end holds the position of the last counted space.
            entry.Fail(0, "sound header does not end within its first 100 bytes");
        }
        from = end + 1;
    }
    // Data starts just past that space. The fields are everything before it, text before the zero
    // byte included.
    return SoundHeader(entry, format, end + 1, SplitAtSpaces(window.substr(0, end)));
}

const std::string& SoundHeader::Field(std::size_t index, const char* meaning) const {
    if (index >= fields_.size()) {
        Fail("sound header has no field " + std::to_string(index) + " (" + meaning + ")");
    }
    return fields_[index];
}

std::uint64_t SoundHeader::Number(std::size_t index, const char* meaning) const {
    return ascii::LeadingDecimal(Field(index, meaning));
}

bool SoundHeader::stereo() const {
    return Field(NumbersOf(format_).stereo, "channel flag") == "1";
}

std::uint64_t SoundHeader::channels() const {
    std::uint64_t flag = Number(NumbersOf(format_).stereo, "channel flag");
    // One is not added to UINT64_MAX, so the count cannot wrap to zero.
    return flag == UINT64_MAX ? flag : flag + 1;
}

std::uint64_t SoundHeader::dataLength() const {
    return Number(NumbersOf(format_).length, "data length");
}

std::uint32_t SoundHeader::sampleRate() const {
    return Field(NumbersOf(format_).rate, "rate flag") == "1" ? 44100 : 22050;
}

std::uint64_t SoundHeader::blockSize() const {
    return Number(kBlockSizeField, "block size");
}

std::uint64_t SoundHeader::sampleCount() const {
    return Number(kSampleCountField, "sample count");
}

// Whether the entry is stereo, read from its first 100 bytes.
Result<bool> IsStereoSound(const std::string& path, std::uint64_t entryStart) {
    std::string bytes;
    try {
        // Reading beats mapping the file for a probe this small.
        bytes = ReadBytesAt(path, entryStart, kHeaderWindow);
    } catch (const GameError& unreadable) {
        // The reader's errors (no such regular file, an entry past the end) are this sound's
        // answer, as a missing field is.
        return unreadable;
    }
    std::string_view header = bytes;
    // Only the NUL itself is removed here, unlike Parse, which also skips the character after it.
    if (auto nul = header.find('\0'); nul != std::string_view::npos) {
        header.remove_prefix(nul + 1);
    }
    // The search starts at index 1 of what remains, e.g. "a 1 22050" yields the item "1" and so
    // true.
    auto first = header.size() > 1 ? header.find(' ', 1) : std::string_view::npos;
    auto second = first == std::string_view::npos ? first : header.find(' ', first + 1);
    if (second == std::string_view::npos) {
        // Also reached when the text after the NUL is empty or holds fewer than two spaces.
        return MalformedFileError(path, entryStart, "sound header without its channel field");
    }
    return header.substr(first + 1, second - first - 1) == "1";
}

}  // namespace orvane
