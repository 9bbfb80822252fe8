/*
 * Formats malformed-file errors as "file at offset N: what" under kMalformedFile.
 */
#include "base/game_error.h"

namespace orvane {

GameError MalformedFileError(const std::string& file, std::uint64_t offset,
                             const std::string& what) {
    return GameError(kMalformedFile, file + " at offset " + std::to_string(offset) + ": " + what);
}

}  // namespace orvane
