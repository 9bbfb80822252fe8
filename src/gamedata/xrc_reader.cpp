#include "gamedata/xrc_reader.h"

#include "base/file_names.h"

namespace orvane {

namespace {
// Record header: type, subtype, index, name length; the name; then the data length.
constexpr std::uint64_t kHeaderSize = 6;
constexpr std::uint64_t kFixedSize = 14;  // header, data length and child count
}  // namespace

SoundRef ClassifySoundName(std::string_view name) {
    // ExtensionOf gives "" for an empty name or one ending in "."; the whole name when it has none.
    std::string ext = "." + ExtensionOf(name);
    if (ext == ".") return SoundRef::NoFile;
    if (ext == ".iss" || ext == ".ssn") return SoundRef::LooseFile;
    if (ext == ".isn" || ext == ".sn") return SoundRef::Member;
    return SoundRef::Other;
}

XrcReader::XrcReader(ByteRange archive, std::uint64_t memberOffset, std::uint64_t memberSize)
    : archive_(std::move(archive)), offset_(memberOffset), size_(memberSize) {
    archive_.Require(offset_, 0, "resource tree");
}

XrcRecord XrcReader::ReadHeader() {
    XrcRecord record;
    record.start = pos_;
    std::uint64_t at = Absolute(pos_);
    record.type = archive_.U8(at);
    record.subtype = archive_.U8(at + 1);
    record.index = archive_.I16(at + 2);
    std::int16_t nameLength = archive_.I16(at + 4);
    if (nameLength < 0) archive_.Fail(at + 4, "negative record name length");
    record.name = archive_.Bytes(at + kHeaderSize, static_cast<std::uint64_t>(nameLength));
    std::uint64_t lengthAt = at + kHeaderSize + static_cast<std::uint64_t>(nameLength);
    record.dataLength = archive_.I32(lengthAt);
    if (record.dataLength < 0) archive_.Fail(lengthAt, "negative record data length");
    record.dataStart = pos_ + kHeaderSize + static_cast<std::uint64_t>(nameLength) + 4;
    record.end = pos_ + kFixedSize + static_cast<std::uint64_t>(nameLength) +
                 static_cast<std::uint64_t>(record.dataLength);
    return record;
}

std::string_view XrcReader::CountedString(const XrcRecord& record, std::uint64_t dataOffset) const {
    std::uint64_t at = Absolute(record.dataStart + dataOffset);
    std::int16_t length = archive_.I16(at);
    if (length < 0) archive_.Fail(at, "negative string length");
    return archive_.Bytes(at + 2, static_cast<std::uint64_t>(length));
}

std::uint64_t XrcReader::AfterString(const XrcRecord& record, std::uint64_t dataOffset) const {
    return record.dataStart + dataOffset + 2 + CountedString(record, dataOffset).size();
}

std::int16_t XrcReader::DataI16(const XrcRecord& record, std::uint64_t dataOffset) const {
    return archive_.I16(Absolute(record.dataStart + dataOffset));
}

std::string_view XrcReader::Data(const XrcRecord& record) const {
    return archive_.Bytes(Absolute(record.dataStart),
                          static_cast<std::uint64_t>(record.dataLength));
}

std::int32_t XrcReader::Finish(const XrcRecord& record, bool readChildCount) {
    archive_.Require(Absolute(record.start), record.end - record.start, "record");
    if (record.end > size_) {
        archive_.Fail(Absolute(record.start), "record runs past the end of the resource tree (" +
                                                  std::to_string(size_) + " bytes)");
    }
    std::int32_t children = readChildCount ? archive_.I32(Absolute(record.end - 4)) : 0;
    pos_ = record.end;
    return children;
}

}  // namespace orvane
