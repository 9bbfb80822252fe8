#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// Predefined hives.
inline constexpr std::uint32_t kHKeyClassesRoot = 0x80000000;
inline constexpr std::uint32_t kHKeyCurrentUser = 0x80000001;

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

// The settings store: registry keys and typed values kept in a text file in the REGEDIT4 export
// format. Reading never fails (a missing or unreadable file is empty, a damaged line is
// skipped); saving replaces the file atomically.
class RegistryFile {
public:
    struct Value {
        std::string name;  // "" is the key's default value
        std::uint32_t type = kRegSz;
        std::string data;  // the value's bytes (a string without added NUL)
    };

    static RegistryFile Load(const std::string& path);
    static RegistryFile Parse(const std::string& text);
    std::string Serialize() const;
    bool Save(const std::string& path) const;

    // keyPath is the full path including the hive name, "\" between names.
    const Value* Find(const std::string& keyPath, const std::string& name) const;
    void Set(const std::string& keyPath, Value value);

private:
    struct Key {
        std::string path;
        std::vector<Value> values;
    };
    Key& KeyFor(const std::string& keyPath);
    std::vector<Key> keys_;
};

// Where the store lives: $XDG_CONFIG_HOME/orvane-viewer/registry.reg (default ~/.config).
std::string RegistryPath();
std::string HiveName(std::uint32_t root);

// The string value, or the default when the key, the value or a string of that name is absent.
std::string ReadRegString(std::uint32_t root, const std::string& subkey, const std::string& name,
                          const std::string& defaultValue = "");
// Creates the key path as needed; failures are ignored.
void WriteRegString(std::uint32_t root, const std::string& subkey, const std::string& name,
                    const std::string& value);

}  // namespace orvane
