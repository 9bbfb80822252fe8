#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane {

// Predefined hives.
inline constexpr std::uint32_t kHKeyClassesRoot = 0x80000000;
inline constexpr std::uint32_t kHKeyCurrentUser = 0x80000001;

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

// Stores larger than this are not read (nor replaced): the program's own stay far below it.
inline constexpr std::uint64_t kMaxStoreBytes = 16ull << 20;

// The settings store: registry keys and typed values kept in a text file in the REGEDIT4 export
// format, which people also edit by hand. The file is kept as it was read, line for line:
// setting a value rewrites only that value's line, or adds one under its key, so comments,
// forms this program does not read, deletion lines and line endings stay as they were. Lines
// that cannot be read are skipped. A file that is not a registry export at all is never
// replaced: problem() says why, values set stay in memory and Save refuses.
class RegistryFile {
public:
    struct Value {
        std::string name;  // "" is the key's default value
        std::uint32_t type = kRegSz;
        std::string data;  // the value's bytes (a string without added NUL)
    };

    // An empty store: the header line alone.
    RegistryFile();

    // A missing file is an empty store.
    static RegistryFile Load(const std::string& path);
    static RegistryFile Parse(std::string_view text);
    // The file's text: every line as read, with the values set since in their places.
    std::string Serialize() const;
    // Replaces the file atomically; false when that failed or the store has a problem.
    bool Save(const std::string& path) const;

    // Why the file cannot be taken as a store ("" when it can), e.g. "has no REGEDIT4 line at
    // its start".
    const std::string& problem() const { return problem_; }

    // keyPath is the full path including the hive name, "\" between names; letter case does not
    // matter. The last of several values of the same name is the one read.
    const Value* Find(const std::string& keyPath, const std::string& name) const;
    void Set(const std::string& keyPath, Value value);

private:
    // One line of the file with its line ending; a hex value continued over several lines is
    // one. The lines form a list in file order through next, so that adding one keeps the
    // places of the others.
    struct Line {
        std::string text;
        std::size_t next;
        bool open = false;  // the file ends inside its continued value
    };
    struct Key {
        std::size_t id;
        std::size_t last;  // the section's last line that is not blank or a comment
    };
    struct Slot {
        Value value;
        std::size_t line;
    };
    static constexpr std::size_t kEnd = SIZE_MAX;
    struct NoLines {};
    explicit RegistryFile(NoLines) {}

    void ParseLines(std::string_view text);
    void ReadLine(std::string_view content, Key*& section);
    std::size_t Append(std::string text);
    std::size_t InsertAfter(std::size_t line, std::string text);
    void EndLine(std::size_t line);
    std::string Ending(std::size_t line) const;
    Key& SectionFor(const std::string& keyPath);
    std::string SlotName(const Key& key, const std::string& name) const;

    std::vector<Line> lines_;
    std::size_t first_ = kEnd;
    std::size_t last_ = kEnd;
    std::string newline_ = "\n";
    // By the key's path in lower case.
    std::unordered_map<std::string, Key> keys_;
    // By the key's id and the value's name in lower case.
    std::unordered_map<std::string, Slot> values_;
    std::string problem_;
};

// Where the store lives: $XDG_CONFIG_HOME/orvane-viewer/registry.reg (default ~/.config).
std::string RegistryPath();
std::string HiveName(std::uint32_t root);

// The string value, or the default when the key, the value or a string of that name is absent.
std::string ReadStoredString(std::uint32_t root, const std::string& subkey, const std::string& name,
                             const std::string& defaultValue = "");
// Creates the key path as needed; failures, and a store that cannot be read, are ignored.
void WriteStoredString(std::uint32_t root, const std::string& subkey, const std::string& name,
                       const std::string& value);

}  // namespace orvane
