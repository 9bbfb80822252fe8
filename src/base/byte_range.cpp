/*
 * Reads game files through POSIX calls in two ways. MappedFile::Open maps a whole regular file
 * read-only, and ReadBytesAt reads a short piece with pread. MappedFile::InMemory keeps bytes in a
 * string instead. ByteRange shares ownership of a MappedFile and checks every little-endian read
 * with Require. Failures go through Fail, which adds the file's offset and the window's begin to
 * the relative offset. ByteCursor only moves a position and leaves all checks to its range.
 */
#include "base/byte_range.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/game_error.h"

namespace orvane {

namespace {
// Stands in for the mapping of an empty file, which mmap refuses.
const std::uint8_t kNoBytes[1] = {0};
}  // namespace

namespace {

// An open descriptor of a regular file and its size; throws file-not-found otherwise.
int OpenRegularFile(const std::string& path, std::uint64_t& size) {
    // O_CLOEXEC keeps the descriptor out of any program started by exec.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw GameError(kFileNotFound, "File not found: " + path);
    struct stat st {};
    // Directories and other entries that are not regular files count as not found. The descriptor
    // is closed before the throw.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw GameError(kFileNotFound, "File not found: " + path);
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

}  // namespace

std::string ReadBytesAt(const std::string& path, std::uint64_t offset, std::size_t count) {
    std::uint64_t size = 0;
    int fd = OpenRegularFile(path, size);
    // An offset equal to the size passes and gives an empty string. Only an offset past the end
    // throws.
    if (offset > size) {
        ::close(fd);
        throw MalformedFileError(path, offset, "offset lies past the end of the file");
    }
    // The read is cut to what remains: with size 100, offset 90 and count 16, ten bytes are read.
    auto length = static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset));
    std::string bytes(length, '\0');
    ssize_t got = ::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    ::close(fd);
    if (got < 0) throw GameError(kFileNotFound, "Cannot read " + path);
    // pread may deliver fewer bytes than asked, so the string shrinks to what actually arrived.
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

std::shared_ptr<const MappedFile> MappedFile::Open(const std::string& path) {
    std::uint64_t size = 0;
    int fd = OpenRegularFile(path, size);
    // An empty file keeps kNoBytes, since mmap refuses a length of zero, so data() never returns
    // null.
    const std::uint8_t* data = kNoBytes;
    if (size > 0) {
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map == MAP_FAILED) {
            ::close(fd);
            throw GameError(kFileNotFound, "Cannot read " + path + ": " + std::strerror(errno));
        }
        data = static_cast<const std::uint8_t*>(map);
    }
    ::close(fd);
    return std::shared_ptr<const MappedFile>(new MappedFile(path, data, size));
}

std::shared_ptr<const MappedFile> MappedFile::InMemory(std::string path, std::string bytes,
                                                       std::uint64_t offset) {
    // The constructor gets kNoBytes and 0, and the fields are set afterwards. held_ is not changed
    // after this, so a data_ pointing into it stays valid.
    auto file = std::shared_ptr<MappedFile>(new MappedFile(std::move(path), kNoBytes, 0));
    file->held_ = std::move(bytes);
    file->mapped_ = false;
    file->offset_ = offset;
    file->size_ = file->held_.size();
    if (file->size_ > 0) file->data_ = reinterpret_cast<const std::uint8_t*>(file->held_.data());
    return file;
}

MappedFile::~MappedFile() {
    // Only a mapped file with bytes is unmapped. The others point at kNoBytes or into held_.
    if (mapped_ && size_ > 0) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

ByteRange::ByteRange(std::shared_ptr<const MappedFile> file, std::uint64_t begin,
                     std::uint64_t size)
    : file_(std::move(file)), begin_(begin), size_(size) {
    // Checking begin first lets the test read size > file size - begin, so begin + size is never
    // added and cannot overflow.
    if (begin > file_->size() || size > file_->size() - begin) {
        throw MalformedFileError(file_->path(), file_->offset() + begin,
                                 "range of " + std::to_string(size) +
                                     " bytes runs past the end "
                                     "of the file (" +
                                     std::to_string(file_->size()) + " bytes)");
    }
}

ByteRange ByteRange::WholeFile(const std::string& path) {
    auto file = MappedFile::Open(path);
    auto size = file->size();
    return ByteRange(std::move(file), 0, size);
}

ByteRange ByteRange::Sub(std::uint64_t offset, std::uint64_t size) const {
    Require(offset, size, "range");
    // Require checks against this window. The new range's begin is counted from the mapped file's
    // start, and its constructor checks it again.
    return ByteRange(file_, begin_ + offset, size);
}

const std::string& ByteRange::fileName() const {
    // A default-constructed range has no file. A static empty string keeps the returned reference
    // valid.
    static const std::string kNone;
    return file_ ? file_->path() : kNone;
}

const std::uint8_t* ByteRange::data() const {
    return file_ ? file_->data() + begin_ : kNoBytes;
}

void ByteRange::Require(std::uint64_t offset, std::uint64_t count, const char* what) const {
    // The same overflow-free test as the constructor. offset == size with a count of 0 passes.
    if (offset > size_ || count > size_ - offset) {
        Fail(offset, std::string(what) + " of " + std::to_string(count) +
                         " bytes runs past the end (" + std::to_string(size_) + " bytes)");
    }
}

std::uint64_t ByteRange::fileOffset() const {
    return file_ ? file_->offset() + begin_ : begin_;
}

void ByteRange::Fail(std::uint64_t offset, const std::string& what) const {
    throw MalformedFileError(fileName(), fileOffset() + offset, what);
}

std::uint8_t ByteRange::U8(std::uint64_t offset) const {
    Require(offset, 1, "byte");
    return data()[offset];
}

std::uint16_t ByteRange::U16(std::uint64_t offset) const {
    Require(offset, 2, "16-bit value");
    const auto* p = data() + offset;
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int16_t ByteRange::I16(std::uint64_t offset) const {
    // Reinterprets the bits, so 0xFFFF gives -1.
    return static_cast<std::int16_t>(U16(offset));
}

std::uint32_t ByteRange::U32(std::uint64_t offset) const {
    Require(offset, 4, "32-bit value");
    const auto* p = data() + offset;
    // Each byte is widened before shifting, so a top byte of 0x80 or more is not shifted within a
    // signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The bits of U32 read as signed: 0xFFFFFFFF gives -1.
std::int32_t ByteRange::I32(std::uint64_t offset) const {
    return static_cast<std::int32_t>(U32(offset));
}

std::string_view ByteRange::Bytes(std::uint64_t offset, std::uint64_t count) const {
    Require(offset, count, "data");
    return {reinterpret_cast<const char*>(data() + offset), static_cast<std::size_t>(count)};
}

void ByteCursor::Skip(std::uint64_t count) {
    // Checked before moving, so the position is unchanged when the skip fails.
    range_.Require(pos_, count, "skipped data");
    pos_ += count;
}

std::string_view ByteCursor::CString() {
    // A count of 0 throws only when pos_ lies past the end, which keeps memchr's length
    // non-negative. At exactly the end, memchr scans nothing and the missing NUL fails below.
    range_.Require(pos_, 0, "text");
    const auto* begin = range_.data() + pos_;
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(begin, 0, range_.size() - pos_));
    if (nul == nullptr) range_.Fail(pos_, "name without its terminating NUL byte");
    std::string_view text(reinterpret_cast<const char*>(begin),
                          static_cast<std::size_t>(nul - begin));
    // The + 1 consumes the NUL: "ab\0" at position 0 returns "ab" and leaves the position at 3.
    pos_ += text.size() + 1;
    return text;
}

}  // namespace orvane
