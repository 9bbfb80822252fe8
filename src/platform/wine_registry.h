#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane {

// One value of a Wine registry file. Strings are held as the registry holds them: UTF-16LE
// with their terminating NUL, whether the file wrote them quoted or as hex bytes.
struct WineValue {
    std::string name;  // UTF-8; "" is the key's default value
    std::uint32_t type = 0;
    std::string data;
};

// The text of a REG_SZ or REG_EXPAND_SZ value in UTF-8, up to its first NUL; nothing for
// values of other types.
std::optional<std::string> WineValueText(const WineValue& value);

// A registry file that Wine keeps in a prefix (user.reg, system.reg): the header line
// "WINE REGISTRY Version 2", then each key in brackets followed by its values. Key paths are
// relative to the file's hive and compared ignoring ASCII letter case, "\" between names.
class WineHive {
public:
    // Reads the text of a registry file; nothing when it does not start with the header. Only
    // the values of the listed keys are kept (of every key when the list is empty), so a large
    // system.reg costs little more than one pass over its lines. Lines that cannot be read are
    // skipped and counted.
    static std::optional<WineHive> Parse(std::string_view text,
                                         const std::vector<std::string>& keys = {});

    const WineValue* Find(std::string_view keyPath, std::string_view name) const;
    std::size_t keyCount() const { return keys_.size(); }
    // Damaged lines inside kept keys (and damaged key lines): how many, and the first one's
    // number (1-based; 0 when there is none).
    std::size_t damagedLines() const { return damagedLines_; }
    std::size_t firstDamagedLine() const { return firstDamagedLine_; }

private:
    struct Key {
        // By the value's name in lower case.
        std::unordered_map<std::string, WineValue> values;
    };
    Key* KeyFor(const std::string& path);
    void NoteDamage(std::size_t lineNumber);

    // By the key's path in lower case.
    std::unordered_map<std::string, Key> keys_;
    std::size_t damagedLines_ = 0;
    std::size_t firstDamagedLine_ = 0;
};

// Files larger than this are not read: Wine's own stay far below it.
inline constexpr std::uint64_t kMaxWineHiveBytes = 128ull << 20;

struct WineHiveLoad {
    std::optional<WineHive> hive;
    std::string problem;  // why there is no hive: "missing", "not a Wine registry file", ...
};

// Reads a registry file from disk; a missing, unreadable, oversized or foreign file gives no
// hive and says why.
WineHiveLoad LoadWineHive(const std::string& path, const std::vector<std::string>& keys = {});

}  // namespace orvane
