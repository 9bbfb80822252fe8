#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvane {

class MappedFile;

// A bounded window onto the bytes of one game file. Every read is checked against the window;
// a read that would leave it throws a malformed-file error naming the file and the absolute
// offset. Offsets passed to the readers are relative to the window's first byte.
class ByteRange {
public:
    ByteRange() = default;
    ByteRange(std::shared_ptr<const MappedFile> file, std::uint64_t begin, std::uint64_t size);

    // The whole file, or a part of it; throws a malformed-file error when [begin, begin+size)
    // does not lie inside the file.
    static ByteRange WholeFile(const std::string& path);
    ByteRange Sub(std::uint64_t offset, std::uint64_t size) const;

    std::uint64_t size() const { return size_; }
    std::uint64_t fileOffset() const;
    const std::string& fileName() const;

    std::uint8_t U8(std::uint64_t offset) const;
    std::int16_t I16(std::uint64_t offset) const;
    std::uint16_t U16(std::uint64_t offset) const;
    std::int32_t I32(std::uint64_t offset) const;
    std::uint32_t U32(std::uint64_t offset) const;
    // count bytes starting at offset, as a view into the mapping.
    std::string_view Bytes(std::uint64_t offset, std::uint64_t count) const;
    // Unchecked access for hot loops that validated their bounds with Require().
    const std::uint8_t* data() const;

    // Throws unless [offset, offset+count) lies inside the window.
    void Require(std::uint64_t offset, std::uint64_t count, const char* what) const;
    [[noreturn]] void Fail(std::uint64_t offset, const std::string& what) const;

private:
    std::shared_ptr<const MappedFile> file_;
    std::uint64_t begin_ = 0;
    std::uint64_t size_ = 0;
};

// A read-only memory mapping of a whole file; the file is closed when the last range over it
// goes away. Or a piece of a file read into memory, which no change of the file on disk can
// take away.
class MappedFile {
public:
    static std::shared_ptr<const MappedFile> Open(const std::string& path);
    // bytes, read from the file at path from offset on; ranges over them count their offsets
    // from the file's start, as errors name them.
    static std::shared_ptr<const MappedFile> InMemory(std::string path, std::string bytes,
                                                      std::uint64_t offset);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const std::string& path() const { return path_; }
    const std::uint8_t* data() const { return data_; }
    std::uint64_t size() const { return size_; }
    // Where the first byte lies in the file.
    std::uint64_t offset() const { return offset_; }

private:
    MappedFile(std::string path, const std::uint8_t* data, std::uint64_t size)
        : path_(std::move(path)), data_(data), size_(size) {}
    std::string path_;
    const std::uint8_t* data_;
    std::uint64_t size_;
    std::uint64_t offset_ = 0;
    std::string held_;  // the bytes of a file read into memory
    bool mapped_ = true;
};

// Up to count bytes of a file from offset, read rather than mapped (for small probes).
std::string ReadBytesAt(const std::string& path, std::uint64_t offset, std::size_t count);

// A forward cursor over a ByteRange, for formats read strictly in order.
class ByteCursor {
public:
    explicit ByteCursor(const ByteRange& range, std::uint64_t pos = 0) : range_(range), pos_(pos) {}

    std::uint64_t pos() const { return pos_; }
    void Seek(std::uint64_t pos) { pos_ = pos; }
    void Skip(std::uint64_t count);
    bool AtEnd() const { return pos_ >= range_.size(); }

    std::uint8_t U8() { return range_.U8(Advance(1)); }
    std::int16_t I16() { return range_.I16(Advance(2)); }
    std::int32_t I32() { return range_.I32(Advance(4)); }
    std::string_view Bytes(std::uint64_t count) {
        auto at = pos_;
        range_.Require(at, count, "data");
        pos_ += count;
        return range_.Bytes(at, count);
    }
    // Bytes up to the next NUL (consumed, not returned); throws when no NUL ends the text
    // inside the range.
    std::string_view CString();

    const ByteRange& range() const { return range_; }

private:
    std::uint64_t Advance(std::uint64_t n) {
        auto at = pos_;
        pos_ += n;
        return at;
    }
    const ByteRange& range_;
    std::uint64_t pos_;
};

}  // namespace orvane
