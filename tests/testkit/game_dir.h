#pragma once

#include <QTemporaryDir>
#include <set>
#include <string>

namespace orvane::testkit {

// A temporary folder that tests write game files into; removed when it goes out of scope.
class GameDir {
public:
    GameDir();
    // The folder's path, ending in "/".
    std::string path() const;
    // Writes a file at a path relative to the folder ("/" or "\" between names), creating the
    // folders on the way; returns the full path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    std::string MakeDir(const std::string& relative) const;

private:
    QTemporaryDir dir_;
};

// Writes bytes to a file, creating its folder.
void WriteFile(const std::string& path, const std::string& bytes);
// The bytes of a file; "" when it cannot be read.
std::string ReadFile(const std::string& path);
// The names in a folder (files and folders), as they are on disk.
std::set<std::string> NamesIn(const std::string& folder);

}  // namespace orvane::testkit
