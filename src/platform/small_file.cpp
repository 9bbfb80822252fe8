/*
 * Reads a whole file into a string once it exists, is a regular file and fits within limit; each
 * refusal returns ok false with a short problem, and the error_code overloads keep these checks
 * from throwing.
 */
#include "platform/small_file.h"

#include <filesystem>
#include <fstream>

namespace orvane {

SmallFile ReadSmallFile(const std::string& path, std::uintmax_t limit) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec)) return {false, {}, "missing"};
    if (!fs::is_regular_file(path, ec)) return {false, {}, "not a file"};
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return {false, {}, "cannot be read"};
    if (size > limit) return {false, {}, "larger than " + std::to_string(limit) + " bytes"};
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // Also fails when the stream cannot open the file or the file shrank after the size check.
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        return {false, {}, "cannot be read"};
    }
    return {true, std::move(text), {}};
}

}  // namespace orvane
