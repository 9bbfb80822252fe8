#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace orvane {

// Error numbers as the error box shows them.
enum ErrorNumber : int {
    kInvalidArgument = 5,
    kOutOfMemory = 7,
    kSubscriptOutOfRange = 9,  // a field asked of a tag that does not hold it
    kInternalError = 51,
    kFileNotFound = 53,
    kPathFileAccessError = 75,  // a file that cannot be written
    kObjectNotSet = 91,         // an operation on something that is not there
    kMalformedFile = 1001,      // a game file that breaks its format
    kElementNotFound = 35601,   // a node key that is not in the tree
    kDuplicateKey = 35602,      // a node key that is already in the tree
};

// The one error type of the system: number, description and source, as the error box shows them.
class GameError : public std::runtime_error {
public:
    GameError(int number, std::string description, std::string source = "Orvane Viewer")
        : std::runtime_error(description),
          number_(number),
          description_(std::move(description)),
          source_(std::move(source)) {}

    int number() const { return number_; }
    const std::string& description() const { return description_; }
    const std::string& source() const { return source_; }

private:
    int number_;
    std::string description_;
    std::string source_;
};

// A file that cannot be written because its folder takes no more files: the disk is full, the
// file system read-only, or writing there not allowed. Every later file into the folder would
// fail the same way, so a walk that writes many stops at the first.
class TargetRefusedError : public GameError {
public:
    using GameError::GameError;
};

// Names the path looked for, when known.
inline GameError FileNotFoundError(const std::string& path = {}) {
    return GameError(kFileNotFound, path.empty() ? "File not found" : "File not found: " + path);
}
inline GameError InvalidArgumentError() {
    return GameError(kInvalidArgument, "Invalid procedure call or argument");
}

// A malformed game file: names the file, the byte offset and what was wrong.
GameError MalformedFileError(const std::string& file, std::uint64_t offset,
                             const std::string& what);

}  // namespace orvane
