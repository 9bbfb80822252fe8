#pragma once

#include <string>
#include <string_view>

#include "base/member_tag.h"  // EntryRange

namespace orvane {

// A file written piece by piece in its target's folder and given the target's name by Commit,
// all or nothing: dropped without a commit, or failing, it leaves the target as it was and no
// scraps. Failures throw a path/file access error naming the path. A file that this program is
// still writing at the target (the player's sound) is replaced only once it is whole.
class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    [[noreturn]] void Fail(int error);

    std::string path_;
    std::string temp_;  // empty while the file has no name
    int fd_ = -1;
};

// Creates (or replaces) the file at path with bytes, all or nothing; throws a path/file access
// error naming the path when it cannot be written completely, and the target is then as before.
void WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace orvane
