/*
 * Turns a sound entry into a WAV file, either as one string or as numbered pieces. SoundWav checks
 * the header's numbers once against the entry and the 16- and 32-bit WAV fields, then builds a
 * 44-byte PCM or 60-byte IMA ADPCM header. Piece 0 is that header and later pieces are slices of
 * the data. Stereo ADPCM blocks are rearranged nibble by nibble, whole blocks at a time, into a
 * reused buffer.
 */
#include "convert/sound_wav.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/le_writer.h"

namespace orvane {

namespace {

// RearrangeGroup loads eight bytes as one integer; its shifts pair the right nibbles only when
// byte 0 lands in the low bits.
static_assert(std::endian::native == std::endian::little, "block rearrangement loads LE words");

constexpr std::uint16_t kPcmTag = 1;
constexpr std::uint16_t kImaAdpcmTag = 0x11;
constexpr std::uint32_t kPcmHeaderSize = 44;
constexpr std::uint32_t kAdpcmHeaderSize = 60;
constexpr std::uint64_t kBlockHeaders = 8;  // 4 bytes of decoder state per channel
constexpr std::uint64_t kGroupSize = 8;

std::uint16_t ToU16(const SoundHeader& header, std::uint64_t value, const char* what) {
    if (value > UINT16_MAX)
        header.Fail(std::string(what) + " " + std::to_string(value) + " is too large");
    return static_cast<std::uint16_t>(value);
}

std::uint32_t ToU32(const SoundHeader& header, std::uint64_t value, const char* what) {
    if (value > UINT32_MAX)
        header.Fail(std::string(what) + " " + std::to_string(value) + " is too large");
    return static_cast<std::uint32_t>(value);
}

// The data length, checked against the entry and the WAV size fields.
std::uint32_t DataLength(const ByteRange& entry, const SoundHeader& header) {
    // The checks below allow at most 4,294,967,235 bytes, the most for which the 60-byte header
    // plus the data still fits the 32-bit RIFF size; the smaller PCM header fits too.
    const std::uint64_t length = header.dataLength();
    const std::uint64_t available = entry.size() - header.dataOffset();
    if (length > available) {
        header.Fail("sound data of " + std::to_string(length) +
                    " bytes runs past the end of the entry (" + std::to_string(available) +
                    " bytes)");
    }
    // The RIFF size field counts the header and the data.
    return ToU32(header, length + kAdpcmHeaderSize, "data length") - kAdpcmHeaderSize;
}

// Round half to even of numerator / denominator.
std::uint64_t RoundedQuotient(std::uint64_t numerator, std::uint64_t denominator) {
    // E.g. 7 / 2 rounds to 4 and 5 / 2 to 2, halves going to the even neighbour; 8 / 3 rounds up
    // to 3 because the remainder is more than half.
    std::uint64_t quotient = numerator / denominator;
    std::uint64_t twice = 2 * (numerator % denominator);
    if (twice > denominator || (twice == denominator && quotient % 2 == 1)) ++quotient;
    return quotient;
}

ImaAdpcmWavFormat AdpcmFormat(const SoundHeader& header, std::uint64_t channels,
                              std::uint32_t dataLength) {
    ImaAdpcmWavFormat format{};
    // Checked first, so channels lies in 1..65535 and the division below cannot be by zero.
    format.channels = ToU16(header, channels, "channel count");
    format.sampleRate = header.sampleRate();
    format.blockAlign = ToU16(header, header.blockSize(), "block size");
    // Samples per block: two per byte after the channels' 4-byte block headers, plus the one
    // each header holds: block x 2 / channels - 7.
    std::uint64_t perBlock = RoundedQuotient(2 * std::uint64_t{format.blockAlign}, channels);
    if (perBlock <= 7) {
        header.Fail("block size " + std::to_string(format.blockAlign) + " is too small for " +
                    std::to_string(channels) + " channels");
    }
    format.samplesPerBlock = ToU16(header, perBlock - 7, "samples per block");
    format.sampleCount = ToU32(header, header.sampleCount(), "sample count");
    format.dataLength = dataLength;
    return format;
}

// The channel count of the WAV file, checked against its 16-bit fields.
std::uint16_t PcmChannels(const SoundHeader& header) {
    const std::uint16_t channels = ToU16(header, header.channels(), "channel count");
    // Samples are 16-bit, so the block align of channels x 2 must also fit 16 bits; this caps
    // channels at 32767.
    ToU16(header, std::uint64_t{channels} * 2, "block align");
    return channels;
}

std::uint64_t WholeStereoBlocks(std::uint32_t length) {
    return (std::uint64_t{length} + kStereoBlockSize - 1) / kStereoBlockSize;
}

// Two 4-bit samples per output byte, the earlier in the low nibble: bytes 0, 2, 4, 6 of the
// nibble word (one nibble per byte) gain the nibble of the next byte and are gathered.
inline std::uint32_t PackNibbles(std::uint64_t nibbles) {
    // Each byte j becomes nibble j plus nibble j+1 shifted up by 4, and the mask keeps the even
    // bytes. The next two steps gather those four bytes into the low 32 bits.
    nibbles = (nibbles | (nibbles >> 4)) & 0x00FF00FF00FF00FFull;
    nibbles = (nibbles | (nibbles >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<std::uint32_t>(nibbles | (nibbles >> 16));
}

void RearrangeGroup(const std::uint8_t* in, std::uint8_t* out) {
    std::uint64_t group;
    std::memcpy(&group, in, kGroupSize);
    // High nibbles form the first channel's four bytes and low nibbles the second's. E.g. 12 34 56
    // 78 9A BC DE F0 gives 31 75 B9 FD, then 42 86 CA 0E.
    const std::uint32_t first = PackNibbles((group >> 4) & 0x0F0F0F0F0F0F0F0Full);
    const std::uint32_t second = PackNibbles(group & 0x0F0F0F0F0F0F0F0Full);
    std::memcpy(out, &first, 4);
    std::memcpy(out + 4, &second, 4);
}

#if defined(__SSE2__)
// The same for two groups at once: each 16-bit lane holds two nibbles that become one byte;
// packing gives the first channel's bytes of both groups, then the second's, and a shuffle puts
// each group's halves together.
void RearrangeTwoGroups(const std::uint8_t* in, std::uint8_t* out) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i lowByte = _mm_set1_epi16(0x00FF);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    const __m128i low = _mm_and_si128(bytes, nibble);
    const __m128i first = _mm_and_si128(_mm_or_si128(high, _mm_srli_epi16(high, 4)), lowByte);
    const __m128i second = _mm_and_si128(_mm_or_si128(low, _mm_srli_epi16(low, 4)), lowByte);
    // Every lane is at most 255, so the saturating pack never clamps.
    const __m128i packed = _mm_packus_epi16(first, second);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_shuffle_epi32(packed, _MM_SHUFFLE(3, 1, 2, 0)));
}
#endif

}  // namespace

std::string PcmWavHeader(const PcmWavFormat& format) {
    // E.g. stereo at 44100 Hz has 4 bytes a frame and 176400 bytes a second.
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(format.channels * 16 / 8);
    std::string header;
    header.reserve(kPcmHeaderSize);
    // The RIFF size counts everything after its own 8 bytes: 36 plus the data.
    LeWriter(header)
        .Text("RIFF")
        .U32(kPcmHeaderSize - 8 + format.dataLength)
        .Text("WAVE")
        .Text("fmt ")
        .U32(16)
        .U16(kPcmTag)
        .U16(format.channels)
        .U32(format.sampleRate)
        .U32(format.sampleRate * blockAlign)
        .U16(blockAlign)
        .U16(16)
        .Text("data")
        .U32(format.dataLength);
    return header;
}

std::string ImaAdpcmWavHeader(const ImaAdpcmWavFormat& format) {
    // samplesPerBlock from AdpcmFormat is at least 1. E.g. 2048-byte blocks of 2041 samples at
    // 44100 Hz give 44251 bytes a second, rounded down.
    const auto bytesPerSecond = static_cast<std::uint32_t>(
        std::uint64_t{format.blockAlign} * format.sampleRate / format.samplesPerBlock);
    std::string header;
    header.reserve(kAdpcmHeaderSize);
    // The fmt chunk is 20 bytes: the 16 of PCM, then 2 for the extra size and 2 for samples per
    // block. With the fact chunk that makes 60 bytes before the data.
    LeWriter(header)
        .Text("RIFF")
        .U32(kAdpcmHeaderSize - 8 + format.dataLength)
        .Text("WAVE")
        .Text("fmt ")
        .U32(20)
        .U16(kImaAdpcmTag)
        .U16(format.channels)
        .U32(format.sampleRate)
        .U32(bytesPerSecond)
        .U16(format.blockAlign)
        .U16(4)
        .U16(2)
        .U16(format.samplesPerBlock)  // extra format bytes
        .Text("fact")
        .U32(4)
        .U32(format.sampleCount)
        .Text("data")
        .U32(format.dataLength);
    return header;
}

bool NeedsStereoRearrangement(const SoundHeader& header) {
    return header.format() == SoundFormat::Adpcm && header.stereo();
}

void RearrangeStereoBlock(const std::uint8_t* in, std::uint8_t* out) {
    std::memcpy(out, in, kBlockHeaders);
    std::uint64_t at = kBlockHeaders;
#if defined(__SSE2__)
    // Pairs of groups go through SSE2; the plain loop finishes what is left, and both produce the
    // same bytes.
    for (; at + 2 * kGroupSize <= kStereoBlockSize; at += 2 * kGroupSize) {
        RearrangeTwoGroups(in + at, out + at);
    }
#endif
    for (; at < kStereoBlockSize; at += kGroupSize) RearrangeGroup(in + at, out + at);
}

SoundWav::SoundWav(const ByteRange& entry, const SoundHeader& header)
    : entry_(entry),
      dataOffset_(header.dataOffset()),
      dataLength_(DataLength(entry, header)),
      rearranged_(NeedsStereoRearrangement(header)) {
    if (header.format() == SoundFormat::Pcm) {
        header_ = PcmWavHeader({PcmChannels(header), header.sampleRate(), dataLength_});
    } else {
        // A rearranged sound is always written with two channels, the layout the rearrangement
        // produces.
        const std::uint64_t channels = rearranged_ ? 2 : header.channels();
        header_ = ImaAdpcmWavHeader(AdpcmFormat(header, channels, dataLength_));
    }
}

std::uint64_t SoundWav::dataBytes() const {
    // Whole blocks are written, so the data can exceed the length in the data chunk by up to one
    // block.
    return rearranged_ ? WholeStereoBlocks(dataLength_) * kStereoBlockSize : dataLength_;
}

std::uint64_t SoundWav::size() const {
    return header_.size() + dataBytes();
}

std::uint64_t SoundWav::pieces() const {
    // One header piece plus the data in kWavPieceBytes slices; empty data still gives one piece.
    return 1 + (dataBytes() + kWavPieceBytes - 1) / kWavPieceBytes;
}

void SoundWav::Write(const WavPieceSink& sink, const ProgressFn& progress, std::uint64_t first,
                     std::uint64_t end) const {
    // Pieces from first up to end are written, so a file can be produced in parts; an end past the
    // last piece is clipped.
    end = std::min(end, pieces());
    std::vector<std::uint8_t> buffer;
    int shown = -1;
    for (std::uint64_t piece = first; piece < end; ++piece) {
        if (piece == 0) {
            sink(header_);
        } else if (rearranged_) {
            // The view points into buffer, which the next stereo piece overwrites, so the sink
            // must use it before returning.
            sink(StereoPiece(piece - 1, buffer, progress, shown));
        } else {
            // The data as it stands, straight from the entry.
            const std::uint64_t at = (piece - 1) * kWavPieceBytes;
            sink(entry_.Bytes(dataOffset_ + at,
                              std::min<std::uint64_t>(kWavPieceBytes, dataLength_ - at)));
        }
    }
}

// Every block is rearranged whole: the last one takes bytes past the data length from the
// entry, and zeros past the entry's end. The data chunk still says the data length.
std::string_view SoundWav::StereoPiece(std::uint64_t index, std::vector<std::uint8_t>& buffer,
                                       const ProgressFn& progress, int& shown) const {
    constexpr std::uint64_t kBlocksPerPiece = kWavPieceBytes / kStereoBlockSize;
    const std::uint64_t blocks = WholeStereoBlocks(dataLength_);
    const std::uint64_t first = index * kBlocksPerPiece;
    const std::uint64_t count = std::min(kBlocksPerPiece, blocks - first);
    const std::uint8_t* source = entry_.data() + dataOffset_;
    // Every block starts below the data length, which DataLength keeps within what is available,
    // so available - at stays positive.
    const std::uint64_t available = entry_.size() - dataOffset_;
    buffer.resize(count * kStereoBlockSize);
    for (std::uint64_t i = first; i < first + count; ++i) {
        const std::uint64_t at = i * kStereoBlockSize;
        std::uint8_t* out = buffer.data() + (i - first) * kStereoBlockSize;
        // A block reaching past the entry's end is first copied into a zeroed block, so nothing is
        // read beyond the entry.
        if (available - at >= kStereoBlockSize) {
            RearrangeStereoBlock(source + at, out);
        } else {
            std::uint8_t last[kStereoBlockSize] = {};
            std::memcpy(last, source + at, available - at);
            RearrangeStereoBlock(last, out);
        }
        // The percentages run from 0 to 99, e.g. block 399 of 400 gives 99. Starting shown at -1
        // reports the first value, and later ones are reported only when they change.
        const int percent = static_cast<int>(i * 100 / blocks);
        if (progress && percent != shown) progress(shown = percent);
    }
    return {reinterpret_cast<const char*>(buffer.data()), buffer.size()};
}

std::string SoundToWav(const ByteRange& entry, const SoundHeader& header,
                       const ProgressFn& progress) {
    const SoundWav wav(entry, header);
    std::string bytes;
    bytes.reserve(wav.size());
    wav.Write([&bytes](std::string_view piece) { bytes.append(piece); }, progress);
    return bytes;
}

std::uint64_t WavFileSize(const ByteRange& entry, const SoundHeader& header) {
    return SoundWav(entry, header).size();
}

}  // namespace orvane
