#include "platform/registry.h"

#include <QSaveFile>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/ascii.h"

namespace orvane {

namespace {

// A quoted string starting at text[pos] == '"'; pos moves past the closing quote.
std::optional<std::string> ParseQuoted(const std::string& text, std::size_t& pos) {
    if (pos >= text.size() || text[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c == '\\' && pos + 1 < text.size()) c = text[++pos];
        out.push_back(c);
    }
    return std::nullopt;
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

std::optional<std::string> ParseHexBytes(const std::string& text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == ',')) ++pos;
        if (pos >= text.size()) break;
        if (pos + 1 >= text.size()) return std::nullopt;
        auto high = ascii::HexDigitValue(text[pos]);
        auto low = ascii::HexDigitValue(text[pos + 1]);
        if (!high || !low) return std::nullopt;
        out.push_back(static_cast<char>(*high << 4 | *low));
        pos += 2;
    }
    return out;
}

std::optional<RegistryFile::Value> ParseValueLine(const std::string& line) {
    RegistryFile::Value value;
    std::size_t pos = 0;
    if (line[0] == '@') {
        pos = 1;
    } else {
        auto name = ParseQuoted(line, pos);
        if (!name) return std::nullopt;
        value.name = *name;
    }
    if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    std::string rest = line.substr(pos + 1);
    if (!rest.empty() && rest[0] == '"') {
        std::size_t p = 0;
        auto data = ParseQuoted(rest, p);
        if (!data || p != rest.size()) return std::nullopt;
        value.type = kRegSz;
        value.data = *data;
        return value;
    }
    if (rest.rfind("dword:", 0) == 0) {
        auto parsed = ascii::HexValue(std::string_view(rest).substr(6));
        if (!parsed) return std::nullopt;
        std::uint32_t number = *parsed;
        value.type = kRegDword;
        for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<char>(number >> (8 * i)));
        return value;
    }
    std::string bytes;
    if (rest.rfind("hex:", 0) == 0) {
        value.type = kRegBinary;
        bytes = rest.substr(4);
    } else if (rest.rfind("hex(", 0) == 0) {
        auto close = rest.find("):");
        if (close == std::string::npos) return std::nullopt;
        auto type = ascii::HexValue(std::string_view(rest).substr(4, close - 4));
        if (!type) return std::nullopt;
        value.type = *type;
        bytes = rest.substr(close + 2);
    } else {
        return std::nullopt;
    }
    auto data = ParseHexBytes(bytes);
    if (!data) return std::nullopt;
    value.data = *data;
    return value;
}

// A quoted string must stay on its line; other strings are written as their bytes.
bool FitsQuotedLine(const std::string& text) {
    return text.find_first_of(std::string("\0\r\n", 3)) == std::string::npos;
}

std::string HexLine(const std::string& data) {
    std::string out;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0) out.push_back(',');
        ascii::AppendHexByte(out, static_cast<std::uint8_t>(data[i]), ascii::HexCase::Lower);
    }
    return out;
}

}  // namespace

RegistryFile RegistryFile::Parse(const std::string& text) {
    RegistryFile file;
    std::istringstream in(text);
    std::string raw, line;
    Key* current = nullptr;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        line += raw;
        // Long hex values continue on the next line after a trailing backslash.
        if (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos) {
            line.pop_back();
            continue;
        }
        std::size_t lead = line.find_first_not_of(" \t");
        std::string trimmed = lead == std::string::npos ? "" : line.substr(lead);
        line.clear();
        if (trimmed.empty() || trimmed[0] == ';') continue;
        if (trimmed[0] == '[') {
            auto close = trimmed.rfind(']');
            std::string path = close == std::string::npos ? "" : trimmed.substr(1, close - 1);
            current = (path.empty() || path[0] == '-') ? nullptr : &file.KeyFor(path);
            continue;
        }
        if (current == nullptr) continue;
        if (auto value = ParseValueLine(trimmed)) {
            std::string path = current->path;
            file.Set(path, std::move(*value));
            current = &file.KeyFor(path);
        }
    }
    return file;
}

RegistryFile RegistryFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::string RegistryFile::Serialize() const {
    std::string out = "REGEDIT4\n";
    for (const Key& key : keys_) {
        out += "\n[" + key.path + "]\n";
        for (const Value& v : key.values) {
            out += v.name.empty() ? "@" : Quote(v.name);
            out += "=";
            if (v.type == kRegSz && FitsQuotedLine(v.data)) {
                out += Quote(v.data);
            } else if (v.type == kRegDword && v.data.size() == 4) {
                char digits[9];
                std::uint32_t n = 0;
                for (int i = 0; i < 4; ++i) {
                    n |= static_cast<std::uint32_t>(static_cast<unsigned char>(v.data[i]))
                         << (8 * i);
                }
                std::snprintf(digits, sizeof digits, "%08x", n);
                out += std::string("dword:") + digits;
            } else if (v.type == kRegBinary) {
                out += "hex:" + HexLine(v.data);
            } else {
                char type[16];
                std::snprintf(type, sizeof type, "%x", v.type);
                out += std::string("hex(") + type + "):" + HexLine(v.data);
            }
            out += "\n";
        }
    }
    return out;
}

bool RegistryFile::Save(const std::string& path) const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // A temporary file of its own, flushed to disk and then renamed over the store: a program
    // killed while writing, or another writing at the same time, leaves a whole file behind.
    QSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly)) return false;
    const std::string text = Serialize();
    // A store this small only fills the device's buffer: a full disk shows when it is flushed,
    // which commit() alone does not notice.
    if (out.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

const RegistryFile::Value* RegistryFile::Find(const std::string& keyPath,
                                              const std::string& name) const {
    for (const Key& key : keys_) {
        if (!ascii::EqualIgnoringCase(key.path, keyPath)) continue;
        for (const Value& v : key.values) {
            if (ascii::EqualIgnoringCase(v.name, name)) return &v;
        }
        return nullptr;
    }
    return nullptr;
}

RegistryFile::Key& RegistryFile::KeyFor(const std::string& keyPath) {
    for (Key& key : keys_) {
        if (ascii::EqualIgnoringCase(key.path, keyPath)) return key;
    }
    // Creating a key creates every missing key on its path, as the registry does.
    auto slash = keyPath.rfind('\\');
    if (slash != std::string::npos && slash > 0) KeyFor(keyPath.substr(0, slash));
    keys_.push_back({keyPath, {}});
    return keys_.back();
}

void RegistryFile::Set(const std::string& keyPath, Value value) {
    Key& key = KeyFor(keyPath);
    for (Value& v : key.values) {
        if (ascii::EqualIgnoringCase(v.name, value.name)) {
            v = std::move(value);
            return;
        }
    }
    key.values.push_back(std::move(value));
}

std::string RegistryPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config != nullptr && config[0] != '\0') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : ".") + "/.config";
    }
    return base + "/orvane-viewer/registry.reg";
}

std::string HiveName(std::uint32_t root) {
    switch (root) {
        case kHKeyClassesRoot:
            return "HKEY_CLASSES_ROOT";
        case kHKeyCurrentUser:
            return "HKEY_CURRENT_USER";
        case 0x80000002:
            return "HKEY_LOCAL_MACHINE";
        case 0x80000003:
            return "HKEY_USERS";
        default:
            return "";
    }
}

namespace {
std::string FullKeyPath(std::uint32_t root, const std::string& subkey) {
    std::string hive = HiveName(root);
    if (hive.empty()) return "";
    return subkey.empty() ? hive : hive + "\\" + subkey;
}
}  // namespace

std::string ReadRegString(std::uint32_t root, const std::string& subkey, const std::string& name,
                          const std::string& defaultValue) {
    std::string keyPath = FullKeyPath(root, subkey);
    if (keyPath.empty()) return defaultValue;
    RegistryFile file = RegistryFile::Load(RegistryPath());
    const RegistryFile::Value* value = file.Find(keyPath, name);
    if (value == nullptr || value->type != kRegSz) return defaultValue;
    return value->data.substr(0, value->data.find('\0'));
}

void WriteRegString(std::uint32_t root, const std::string& subkey, const std::string& name,
                    const std::string& value) {
    std::string keyPath = FullKeyPath(root, subkey);
    if (keyPath.empty()) return;
    std::string path = RegistryPath();
    RegistryFile file = RegistryFile::Load(path);
    // Start-up writes the same values every time: leave the file alone when nothing changes.
    const RegistryFile::Value* current = file.Find(keyPath, name);
    if (current != nullptr && current->type == kRegSz && current->data == value) return;
    file.Set(keyPath, {name, kRegSz, value});
    file.Save(path);
}

}  // namespace orvane
