#include "extract/entry_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/game_error.h"

namespace orvane {

namespace {

GameError CannotWrite(const std::string& path, int error) {
    return GameError(kPathFileAccessError, "Cannot write " + path + ": " + std::strerror(error));
}

}  // namespace

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) throw CannotWrite(path, errno);
    std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
    int writeError = errno;
    if (std::fclose(out) != 0 && written == bytes.size()) throw CannotWrite(path, errno);
    if (written != bytes.size()) throw CannotWrite(path, writeError);
}

}  // namespace orvane
