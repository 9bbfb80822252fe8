#include "extract/entry_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/game_error.h"
#include "gamedata/global.h"

namespace orvane {

namespace {

// The error number of a file that cannot be written, as the error box shows it.
constexpr int kPathAccessError = 75;

GameError CannotWrite(const std::string& path, int error) {
    return GameError(kPathAccessError, "Cannot write " + path + ": " + std::strerror(error));
}

}  // namespace

ByteRange EntryRange(const std::string& path, const std::string& tag) {
    ByteRange file = ByteRange::WholeFile(path);
    if (tag.find('\0') == std::string::npos) return file;
    return file.Sub(TagOffset(tag), TagLength(tag));
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) throw CannotWrite(path, errno);
    std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
    int writeError = errno;
    if (std::fclose(out) != 0 && written == bytes.size()) throw CannotWrite(path, errno);
    if (written != bytes.size()) throw CannotWrite(path, writeError);
}

}  // namespace orvane
