#include "gamedata/xarc_reader.h"

#include <string>

namespace orvane {

namespace {

// Archive header: a field that is not read, the entry count and the data offset; the
// directory follows. Each entry: the name up to a NUL, the size, a field that is not read.
constexpr std::uint64_t kEntryCountOffset = 4;
constexpr std::uint64_t kDataOffsetOffset = 8;
constexpr std::uint64_t kDirectoryOffset = 12;
constexpr std::uint64_t kSmallestEntry = 9;  // an empty name's NUL and two numbers
// At the data offset: a field that is not read, then the stored name's length and bytes.
constexpr std::uint64_t kStoredNameOffset = 4;

std::uint64_t DataOffset(const ByteRange& file) {
    std::int32_t dataOffset = file.I32(kDataOffsetOffset);
    if (dataOffset < 0) file.Fail(kDataOffsetOffset, "negative data offset");
    return static_cast<std::uint64_t>(dataOffset);
}

}  // namespace

std::uint32_t XarcEntryCount(const ByteRange& file) {
    file.Require(0, kDirectoryOffset, "archive header");
    std::int32_t count = file.I32(kEntryCountOffset);
    if (count < 0) file.Fail(kEntryCountOffset, "negative entry count");
    // A count that the file cannot hold is refused before anything is read.
    if (static_cast<std::uint64_t>(count) * kSmallestEntry > file.size() - kDirectoryOffset) {
        file.Fail(kEntryCountOffset, "entry count " + std::to_string(count) +
                                         " is larger than the directory can hold");
    }
    return static_cast<std::uint32_t>(count);
}

void WalkXarc(const ByteRange& file, const std::function<void(const XarcEntry&)>& visit) {
    std::uint32_t count = XarcEntryCount(file);
    XarcEntry entry;
    entry.offset = DataOffset(file);
    ByteCursor cursor(file, kDirectoryOffset);
    for (std::uint32_t i = 0; i < count; ++i) {
        entry.entryStart = cursor.pos();
        entry.name = cursor.CString();
        std::int32_t size = cursor.I32();
        cursor.Skip(4);
        if (size < 0) {
            file.Fail(entry.entryStart,
                      "member \"" + std::string(entry.name) + "\" has a negative size");
        }
        entry.size = static_cast<std::uint64_t>(size);
        visit(entry);
        entry.offset += entry.size;
    }
}

std::string_view XarcStoredName(const ByteRange& file) {
    std::uint64_t nameAt = DataOffset(file) + kStoredNameOffset;
    std::int16_t length = file.I16(nameAt);
    if (length < 0) file.Fail(nameAt, "negative name length");
    return file.Bytes(nameAt + 2, static_cast<std::uint64_t>(length));
}

}  // namespace orvane
