/*
 * Gives every fuzz target one scratch game folder per process and writes input bytes as files
 * inside it. Session builds a browser over that folder, so files must be written before a session
 * opens the game.
 */
#include "fuzz_game.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace orvane::fuzz {

const std::string& GameFolder() {
    // The lambda runs once, on the first call; the process id in the name keeps parallel fuzzing
    // processes apart.
    static const std::string folder = [] {
        std::string path = std::filesystem::temp_directory_path().string() + "/orvane-fuzz-" +
                           std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void WriteGameFile(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    std::string path = GameFolder() + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Truncating stops a longer file from an earlier input leaving its tail behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

Session::Session(bool fileMode)
    : location{GameFolder(), {}, ""}, host(fileMode), browser(tree, location, notices, host) {}

}  // namespace orvane::fuzz
