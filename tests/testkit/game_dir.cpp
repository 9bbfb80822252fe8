/*
 * File helpers for tests, plus GameDir, which owns a QTemporaryDir that is removed with it.
 * GameDir::path() ends in "/", so relative names are appended directly. Write and MakeDir first
 * turn backslashes into "/", so Windows-style game paths land in nested folders.
 */
#include "testkit/game_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orvane::testkit {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked after the write, so both a failed open and a short write throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty range, so the result is "" rather than an error.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename());
    }
    return names;
}

GameDir::GameDir() {
    // Throwing at construction stops the test before any write could go to an invalid path.
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

std::string GameDir::path() const {
    return dir_.path().toStdString() + "/";
}

static std::string Local(std::string relative) {
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return relative;
}

std::string GameDir::Write(const std::string& relative, const std::string& bytes) const {
    std::string full = path() + Local(relative);
    WriteFile(full, bytes);
    return full;
}

std::string GameDir::MakeDir(const std::string& relative) const {
    std::string full = path() + Local(relative);
    std::filesystem::create_directories(full);
    return full;
}

}  // namespace orvane::testkit
