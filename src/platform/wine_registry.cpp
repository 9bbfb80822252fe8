/*
 * Parses Wine's text registry files into lowercased key and value maps. LoadWineHive reads a
 * size-limited file and calls WineHive::Parse, which checks the header line, walks the lines with
 * LineWalk, lets each "[...]" line pick the current key (only wanted keys are kept) and parses
 * each value line through ReadValueLine and ReadData. Values are stored as a type and raw bytes in
 * registry layout: strings as UTF-16LE with a terminating NUL, dwords as four bytes low first.
 * Lines that fail to parse are counted and skipped, and WineValueText turns string values back
 * into UTF-8.
 */
#include "platform/wine_registry.h"

#include <QString>
#include <algorithm>

#include "base/ascii.h"
#include "platform/small_file.h"

namespace orvane {

namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;

int HexDigit(char c) {
    auto value = ascii::HexDigitValue(c);
    return value ? *value : -1;
}

std::string ToUtf8(const std::u16string& units) {
    // Nearly every key and name is ASCII: those need no conversion (a large hive has many).
    if (std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x80; })) {
        return std::string(units.begin(), units.end());
    }
    // Other text goes through Qt, which writes UTF-8.
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toStdString();
}

std::string ToUtf16Le(const std::u16string& units) {
    std::string bytes;
    bytes.reserve(units.size() * 2 + 2);
    for (char16_t unit : units) {
        // Low byte first: the unit 0x41 gives the bytes 41 00, so u"Hi" becomes six bytes with the
        // terminator.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    bytes.append(2, '\0');  // the terminating NUL that the registry stores
    return bytes;
}

// The control characters that Wine writes as a letter after the backslash.
std::optional<char16_t> LetterEscape(char c) {
    switch (c) {
        case 'a':
            return 7;
        case 'b':
            return 8;
        case 't':
            return 9;
        case 'n':
            return 10;
        case 'v':
            return 11;
        case 'f':
            return 12;
        case 'r':
            return 13;
        case 'e':
            return 27;
        default:
            return std::nullopt;
    }
}

// Reads escaped text from line[pos] up to the unescaped terminator, and moves pos past it.
// Escapes: "\" + a letter above, "\x" + up to four hex digits (a UTF-16 unit), "\" + up to three
// octal digits, "\" + any other character for that character. Bytes above 127 are UTF-8.
std::optional<std::u16string> ReadEscaped(std::string_view line, std::size_t& pos,
                                          char terminator) {
    std::u16string out;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == terminator) {
            ++pos;
            return out;
        }
        // A run of bytes of 0x80 or above is decoded as UTF-8 in one go, so multi-byte characters
        // stay whole.
        if (static_cast<unsigned char>(c) >= 0x80) {
            std::size_t end = pos;
            while (end < line.size() && static_cast<unsigned char>(line[end]) >= 0x80) ++end;
            out += QString::fromUtf8(line.data() + pos, static_cast<qsizetype>(end - pos))
                       .toStdU16String();
            pos = end;
            continue;
        }
        ++pos;
        if (c != '\\') {
            out.push_back(static_cast<char16_t>(c));
            continue;
        }
        // A backslash at the very end of the line leaves the text unterminated.
        if (pos >= line.size()) return std::nullopt;
        const char e = line[pos++];
        if (auto control = LetterEscape(e)) {
            out.push_back(*control);
        } else if (e == 'x' && pos < line.size() && HexDigit(line[pos]) >= 0) {
            unsigned unit = 0;
            // At most four hex digits: \x263a gives the unit 0x263A, and a fifth digit is then
            // read as plain text.
            for (int n = 0; n < 4 && pos < line.size() && HexDigit(line[pos]) >= 0; ++n) {
                unit = unit * 16 + static_cast<unsigned>(HexDigit(line[pos++]));
            }
            out.push_back(static_cast<char16_t>(unit));
        } else if (e >= '0' && e <= '7') {
            // At most three octal digits: \101 gives 65 and \0 gives a zero unit.
            unsigned unit = static_cast<unsigned>(e - '0');
            for (int n = 1; n < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7';
                 ++n) {
                unit = unit * 8 + static_cast<unsigned>(line[pos++] - '0');
            }
            out.push_back(static_cast<char16_t>(unit));
        } else if (static_cast<unsigned char>(e) < 0x80) {
            out.push_back(static_cast<char16_t>(e));
        } else {
            --pos;  // an escaped non-ASCII character: read as UTF-8 on the next turn
        }
    }
    return std::nullopt;
}

bool Consume(std::string_view line, std::size_t& pos, std::string_view word) {
    if (line.substr(pos, word.size()) != word) return false;
    pos += word.size();
    return true;
}

bool OnlySpaceFrom(std::string_view line, std::size_t pos) {
    return line.find_first_not_of(" \t", pos) == std::string_view::npos;
}

// "(N):" after "str" or "hex": the value type in hex.
std::optional<std::uint32_t> ReadTypeInParens(std::string_view line, std::size_t& pos) {
    if (!Consume(line, pos, "(")) return std::nullopt;
    const std::size_t close = line.find("):", pos);
    if (close == std::string_view::npos) return std::nullopt;
    // pos moves past "):" even when the text inside is not a number; the caller then gives up on
    // the line.
    auto type = ascii::HexValue(line.substr(pos, close - pos));
    pos = close + 2;
    return type;
}

// Comma-separated bytes of one or two hex digits each, to the end of the (joined) line.
std::optional<std::string> ReadHexBytes(std::string_view line, std::size_t pos) {
    std::string bytes;
    while (true) {
        pos = std::min(line.size(), line.find_first_not_of(" \t", pos));
        if (pos == line.size()) return bytes;
        int high = HexDigit(line[pos]);
        if (high < 0) return std::nullopt;
        int value = high;
        ++pos;
        // A second hex digit is optional, so "1" reads as byte 01, and "01,ff,0a" gives three
        // bytes.
        if (pos < line.size() && HexDigit(line[pos]) >= 0)
            value = value * 16 + HexDigit(line[pos++]);
        bytes.push_back(static_cast<char>(value));
        pos = std::min(line.size(), line.find_first_not_of(" \t", pos));
        if (pos == line.size()) return bytes;
        // After a byte only a comma or the end may follow; a trailing comma, as in "01,", still
        // gives one byte because the loop's first check ends there.
        if (line[pos] != ',') return std::nullopt;
        ++pos;
    }
}

std::optional<std::string> ReadDword(std::string_view line, std::size_t pos) {
    const std::size_t end = std::min(line.size(), line.find_first_of(" \t", pos));
    auto number = ascii::HexValue(line.substr(pos, end - pos));
    if (!number || !OnlySpaceFrom(line, end)) return std::nullopt;
    std::string bytes;
    // Low byte first: "0000002a" gives 2a 00 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(*number >> (8 * i)));
    return bytes;
}

// The data after "=": a quoted string, str(N):"...", dword:..., hex:... or hex(N):....
bool ReadData(std::string_view line, std::size_t pos, WineValue& value) {
    // A plain quoted string is kRegSz; it shares the quoted-text reading at the end with str(N).
    if (pos < line.size() && line[pos] == '"') {
        value.type = kRegSz;
    } else if (Consume(line, pos, "str")) {
        auto type = ReadTypeInParens(line, pos);
        if (!type || pos >= line.size() || line[pos] != '"') return false;
        value.type = *type;
    } else if (Consume(line, pos, "dword:")) {
        auto bytes = ReadDword(line, pos);
        if (!bytes) return false;
        value.type = kRegDword;
        value.data = std::move(*bytes);
        return true;
    } else if (Consume(line, pos, "hex")) {
        // Plain "hex:" is binary; "hex(N):" keeps the type N with the same byte list.
        value.type = kRegBinary;
        if (pos < line.size() && line[pos] == '(') {
            auto type = ReadTypeInParens(line, pos);
            if (!type) return false;
            value.type = *type;
        } else if (!Consume(line, pos, ":")) {
            return false;
        }
        auto bytes = ReadHexBytes(line, pos);
        if (!bytes) return false;
        value.data = std::move(*bytes);
        return true;
    } else {
        return false;
    }
    ++pos;  // the opening quote
    auto text = ReadEscaped(line, pos, '"');
    // Only blanks may follow the closing quote.
    if (!text || !OnlySpaceFrom(line, pos)) return false;
    // Strings are kept in the registry's own byte form, so WineValueText reads them back like any
    // other string value.
    value.data = ToUtf16Le(*text);
    return true;
}

std::optional<WineValue> ReadValueLine(std::string_view line) {
    WineValue value;
    std::size_t pos = 0;
    if (Consume(line, pos, "@")) {
        // the default value: empty name
    } else if (Consume(line, pos, "\"")) {
        auto name = ReadEscaped(line, pos, '"');
        if (!name) return std::nullopt;
        value.name = ToUtf8(*name);
    } else {
        return std::nullopt;
    }
    // The "=" must follow the name directly; a blank before it rejects the line.
    if (!Consume(line, pos, "=")) return std::nullopt;
    if (!ReadData(line, pos, value)) return std::nullopt;
    return value;
}

// "[Software\\Brandovar\\Velkin] 1681234567": the key path between the brackets.
std::optional<std::string> ReadKeyLine(std::string_view line) {
    // pos 1 skips "["; the escaped text then runs to "]", so doubled backslashes in the file
    // become single ones and anything after "]" is ignored.
    std::size_t pos = 1;
    auto path = ReadEscaped(line, pos, ']');
    if (!path) return std::nullopt;
    return ToUtf8(*path);
}

bool IsWanted(const std::vector<std::string>& keys, std::string_view path) {
    // No key list means every key is kept.
    if (keys.empty()) return true;
    return std::any_of(keys.begin(), keys.end(), [path](const std::string& key) {
        return ascii::EqualIgnoringCase(key, path);
    });
}

// Walks the text line by line: a line ending in "\" after hex data goes on in the next line.
class LineWalk {
public:
    explicit LineWalk(std::string_view text) : text_(text) {}

    bool Next(std::string_view& line) {
        // pos_ passes the size only after the last line, so text ending in a newline yields one
        // last empty line, and empty text yields one empty line.
        if (pos_ > text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = end + 1;
        // number_ is the 1-based number of the line just returned.
        ++number_;
        return true;
    }
    std::size_t number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
};

std::string_view TrimLeft(std::string_view line) {
    std::size_t lead = line.find_first_not_of(" \t");
    return lead == std::string_view::npos ? std::string_view() : line.substr(lead);
}

}  // namespace

std::optional<std::string> WineValueText(const WineValue& value) {
    // Only kRegSz and kRegExpandSz values give text.
    if (value.type != kRegSz && value.type != kRegExpandSz) return std::nullopt;
    std::u16string units;
    // Pairs are read low byte first up to the first zero unit or the end; an odd last byte is
    // ignored. Example: 41 00 00 00 gives "A".
    for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
        auto unit = static_cast<char16_t>(static_cast<unsigned char>(value.data[i]) |
                                          static_cast<unsigned char>(value.data[i + 1]) << 8);
        if (unit == 0) break;
        units.push_back(unit);
    }
    return ToUtf8(units);
}

std::optional<WineHive> WineHive::Parse(std::string_view text,
                                        const std::vector<std::string>& keys) {
    // A leading three-byte mark is dropped before the header check.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    LineWalk walk(text);
    std::string_view line;
    // The first line must be exactly the header after leading blanks, or the text is not a hive.
    if (!walk.Next(line) || TrimLeft(line) != kHeader) return std::nullopt;

    WineHive hive;
    Key* current = nullptr;
    while (walk.Next(line)) {
        std::string_view trimmed = TrimLeft(line);
        // Blank lines and lines starting with ";" or "#" are comments.
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
        if (trimmed[0] == '[') {
            auto path = ReadKeyLine(trimmed);
            if (!path) hive.NoteDamage(walk.number());
            // A damaged or unwanted key line clears current, so its values are skipped until the
            // next key line.
            current = path && IsWanted(keys, *path) ? hive.KeyFor(*path) : nullptr;
            continue;
        }
        // Values before any key line are skipped too.
        if (current == nullptr) continue;
        const std::size_t first = walk.number();
        std::string joined(trimmed);
        if (joined.find("=hex") != std::string::npos) {
            while (!joined.empty() && joined.back() == '\\') {
                joined.pop_back();
                if (!walk.Next(line)) break;  // the file ends inside the value: keep what is there
                joined += TrimLeft(line);
            }
        }
        auto value = ReadValueLine(joined);
        if (!value) {
            // Damage is reported at the value's first line even when it spans several.
            hive.NoteDamage(first);
            continue;
        }
        // A later value of the same name replaces the earlier one.
        std::string name = ascii::Lowered(value->name);
        // The map key is lowercased for case-ignoring lookup, while value->name keeps its
        // spelling.
        current->values.insert_or_assign(std::move(name), std::move(*value));
    }
    return hive;
}

WineHive::Key* WineHive::KeyFor(const std::string& path) {
    // operator[] creates the key on first use, so sections that differ only in case merge into one
    // entry.
    return &keys_[ascii::Lowered(path)];
}

void WineHive::NoteDamage(std::size_t lineNumber) {
    // Every call counts, but only the first call records its line.
    if (damagedLines_++ == 0) firstDamagedLine_ = lineNumber;
}

const WineValue* WineHive::Find(std::string_view keyPath, std::string_view name) const {
    // The key path is looked up as stored, with single backslashes.
    auto key = keys_.find(ascii::Lowered(keyPath));
    if (key == keys_.end()) return nullptr;
    auto value = key->second.values.find(ascii::Lowered(name));
    // The pointer refers into the hive and lives as long as it does.
    return value == key->second.values.end() ? nullptr : &value->second;
}

WineHiveLoad LoadWineHive(const std::string& path, const std::vector<std::string>& keys) {
    SmallFile file = ReadSmallFile(path, kMaxWineHiveBytes);
    if (!file.ok) return {std::nullopt, file.problem};
    auto hive = WineHive::Parse(file.text, keys);
    // The file was read but its first line is not the header.
    if (!hive) return {std::nullopt, "not a Wine registry file"};
    return {std::move(hive), ""};
}

}  // namespace orvane
