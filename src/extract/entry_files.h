#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "base/member_tag.h"  // EntryRange

namespace orvane {

// Where an entry's bytes go: a file (OutputFile) or memory (MemoryOutput). Written piece by
// piece; complete once committed.
class EntryOutput {
public:
    virtual ~EntryOutput() = default;
    virtual void Write(std::string_view bytes) = 0;
    virtual void Commit() = 0;
};

// Makes the output when there is something to write, so that an entry that gives nothing
// leaves nothing behind.
using OpenOutput = std::function<EntryOutput&()>;

// Makes the output and writes bytes to it, committed.
void WriteOutput(const OpenOutput& open, std::string_view bytes);

// A file written piece by piece in its target's folder and given the target's name by Commit,
// all or nothing: dropped without a commit, or failing, it leaves the target as it was and no
// scraps. Failures throw a path/file access error naming the path. A file that this program is
// still writing at the target (the player's sound) is replaced only once it is whole.
class OutputFile final : public EntryOutput {
public:
    explicit OutputFile(const std::string& path);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes) override;
    void Commit() override;

private:
    [[noreturn]] void Fail(int error);

    std::string path_;
    std::string temp_;  // empty while the file has no name
    int fd_ = -1;
};

// Creates (or replaces) the file at path with bytes, all or nothing; throws a path/file access
// error naming the path when it cannot be written completely, and the target is then as before.
void WriteOutputFile(const std::string& path, std::string_view bytes);

// An entry's bytes kept in memory, for a reader that serves them without a file.
class MemoryOutput final : public EntryOutput {
public:
    void Write(std::string_view bytes) override { bytes_.append(bytes); }
    void Commit() override {}

    // The bytes written, which leave the output.
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

}  // namespace orvane
