#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_range.h"

namespace orvane {

// One record of a resource tree, as its header gives it. Positions are relative to the first
// byte of the resource tree's member.
struct XrcRecord {
    std::uint64_t start = 0;
    std::uint8_t type = 0;
    std::uint8_t subtype = 0;
    std::int16_t index = 0;
    std::string_view name;
    std::int32_t dataLength = 0;
    std::uint64_t dataStart = 0;
    std::uint64_t end = 0;  // where the next record begins
};

namespace xrc {
// Record types.
inline constexpr std::uint8_t kSubArchive = 3;
inline constexpr std::uint8_t kModel = 11;
inline constexpr std::uint8_t kPicture = 13;
inline constexpr std::uint8_t kSound = 16;
inline constexpr std::uint8_t kCaption = 29;
inline constexpr std::uint8_t kMember = 32;
inline constexpr std::uint8_t kBinkVideo = 34;
inline constexpr std::uint8_t kSkin = 38;

// Subtypes of a model record.
inline constexpr std::uint8_t kModelWithSkin = 2;  // a mesh member and its skin member
inline constexpr std::uint8_t kModelVideo = 3;     // a loose video file
inline constexpr std::uint8_t kModelMember = 4;    // one member
// Subtypes of a picture record.
inline constexpr std::uint8_t kPictureMember = 2;
inline constexpr std::uint8_t kPictureText = 4;

// Where a record's counted strings and numbers lie, as offsets into its data block.
inline constexpr std::uint64_t kFirstString = 0;  // most records: the one name they carry
inline constexpr std::uint64_t kLocalFlag = 0;  // a sub-archive: 0 when it lies beside its archive
inline constexpr std::uint64_t kModelName = 8;  // a model's first name
inline constexpr std::uint64_t kModelNameGap = 4;  // between a skinned model's first two names
inline constexpr std::uint64_t kPictureTextAt = 66;
}  // namespace xrc

// What a type-16 record's file name refers to, by its extension.
enum class SoundRef { LooseFile, Member, NoFile, Other };
SoundRef ClassifySoundName(std::string_view name);

// Reads a resource tree in place inside its archive file: records back to back from the start
// of the member, in pre-order. Every read stays inside the archive file; a record that runs past
// the member's end, or a negative length, is a malformed-file error.
class XrcReader {
public:
    XrcReader(ByteRange archive, std::uint64_t memberOffset, std::uint64_t memberSize);

    bool AtEnd() const { return pos_ == size_; }
    std::uint64_t pos() const { return pos_; }
    std::uint64_t size() const { return size_; }

    // The header of the record at the current position.
    XrcRecord ReadHeader();
    // A counted string at an offset into the record's data; it may lie beyond the record's
    // data block but not beyond the archive file.
    std::string_view CountedString(const XrcRecord& record, std::uint64_t dataOffset) const;
    // Position just after the counted string at dataOffset (relative to the member).
    std::uint64_t AfterString(const XrcRecord& record, std::uint64_t dataOffset) const;
    std::int16_t DataI16(const XrcRecord& record, std::uint64_t dataOffset) const;
    std::string_view Data(const XrcRecord& record) const;
    // Moves to the next record; the child count when asked for.
    std::int32_t Finish(const XrcRecord& record, bool readChildCount = true);

    // The archive file, and where in it a position relative to the member lies.
    const std::string& fileName() const { return archive_.fileName(); }
    std::uint64_t Absolute(std::uint64_t relative) const { return offset_ + relative; }

private:
    ByteRange archive_;
    std::uint64_t offset_;
    std::uint64_t size_;
    std::uint64_t pos_ = 0;
};

}  // namespace orvane
