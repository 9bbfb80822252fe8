/*
 * Keeps the settings store as a REGEDIT4 text file, line for line. Parsing builds a linked list of
 * lines, joining backslash-continued hex values into one line. It indexes each [key] section in
 * keys_, and each readable value in values_ together with the line it sits on. Set rewrites that
 * line in place, or inserts a new line after the key's last line, creating missing sections at the
 * end. Serialize walks the list from first_, so inserted lines appear in file order.
 * ReadStoredString and WriteStoredString load the whole store anew on each call.
 */
#include "platform/registry.h"

#include <QSaveFile>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/ascii.h"
#include "platform/small_file.h"

namespace orvane {

namespace {

// A quoted string starting at text[pos] == '"'; pos moves past the closing quote.
std::optional<std::string> ParseQuoted(const std::string& text, std::size_t& pos) {
    // Gives nullopt when pos is not at a quote or the closing quote never comes; a backslash makes
    // the next character literal.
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

// Only quote and backslash get a backslash before them, which ParseQuoted removes again.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

// Reads two adjacent hex digits per byte, skipping spaces and commas between pairs, e.g. "0a, ff"
// gives 0x0a 0xff; a lone digit at the end, or a character that is not a hex digit, fails the
// whole value.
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
    // line is never empty here: ReadLine passes the content from its first non-blank character
    // onward.
    if (line[0] == '@') {
        pos = 1;
    } else {
        auto name = ParseQuoted(line, pos);
        if (!name) return std::nullopt;
        value.name = *name;
    }
    if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    std::string rest = line.substr(pos + 1);
    // The closing quote must end the line: anything after it rejects the value.
    if (!rest.empty() && rest[0] == '"') {
        std::size_t p = 0;
        auto data = ParseQuoted(rest, p);
        if (!data || p != rest.size()) return std::nullopt;
        value.type = kRegSz;
        value.data = *data;
        return value;
    }
    // dword:0000002a is stored as its four bytes low first: 2a 00 00 00.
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
    // The explicit length 3 puts the NUL into the set; the literal alone would stop before it.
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

// The value's line without its line ending.
std::string ValueLine(const RegistryFile::Value& v) {
    // An empty name is written as @, which is how ParseValueLine reads the default value.
    std::string out = v.name.empty() ? "@" : Quote(v.name);
    out += "=";
    // A string with NUL, CR or LF, or a dword of other than four bytes, falls through to the
    // hex(type) form and so reads back with the same type and bytes.
    if (v.type == kRegSz && FitsQuotedLine(v.data)) {
        out += Quote(v.data);
    } else if (v.type == kRegDword && v.data.size() == 4) {
        // Nine bytes hold eight hex digits and the terminating NUL; the bytes are put together low
        // first, the reverse of ParseValueLine.
        char digits[9];
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i) {
            n |= static_cast<std::uint32_t>(static_cast<unsigned char>(v.data[i])) << (8 * i);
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
    return out;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
    const std::size_t lead = text.find_first_not_of(" \t");
    if (lead == std::string_view::npos) return {};
    return text.substr(lead, text.find_last_not_of(" \t") - lead + 1);
}

bool IsHeader(std::string_view line) {
    return ascii::EqualIgnoringCase(line, "REGEDIT4") ||
           ascii::EqualIgnoringCase(line, "Windows Registry Editor Version 5.00");
}

// The end of the physical line starting at pos: the offset after its "\n" (or the text's end),
// and its content without the line ending.
std::size_t PhysicalLine(std::string_view text, std::size_t pos, std::string_view& content) {
    const std::size_t newline = text.find('\n', pos);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    content = text.substr(pos, end - pos);
    // The CR is dropped from the content only; the stored line keeps its whole ending.
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    return newline == std::string_view::npos ? text.size() : newline + 1;
}

}  // namespace

RegistryFile::RegistryFile() {
    Append("REGEDIT4\n");
}

RegistryFile RegistryFile::Parse(std::string_view text) {
    // Empty text gives the header-only store without a problem.
    if (text.empty()) return {};
    // NoLines starts with no header line, since the text's own lines are appended as they are
    // read.
    RegistryFile file{NoLines{}};
    // Binary bytes: not a file that anyone edits as text, nor one that this program wrote.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        file.problem_ = "a NUL byte at offset " + std::to_string(nul) + ": not text";
    } else {
        file.ParseLines(text);
    }
    // After a problem, the lines read so far are dropped and a header-only store carries the
    // problem, so Set still works in memory while Save refuses.
    if (!file.problem_.empty()) {
        // What is set now stays in memory for this run.
        std::string problem = std::move(file.problem_);
        file = RegistryFile();
        file.problem_ = std::move(problem);
    }
    return file;
}

// Reads the logical lines: physical lines joined while a hex value goes on after a trailing
// backslash. The first line that is not blank must be the header.
void RegistryFile::ParseLines(std::string_view text) {
    bool header = false;
    Key* section = nullptr;
    std::size_t pos = 0;
    std::string content;
    while (pos < text.size()) {
        const std::size_t start = pos;
        std::string_view physical;
        pos = PhysicalLine(text, pos, physical);
        content.assign(physical);
        bool open = false;
        // Only hex values continue; a trailing backslash on any other line stays part of its text.
        if (physical.find("=hex") != std::string_view::npos) {
            while (!content.empty() && content.back() == '\\') {
                content.pop_back();
                // A backslash on the text's last line leaves the value open, and EndLine later
                // adds a blank line before anything that follows it.
                if (pos >= text.size()) {
                    open = true;
                    break;
                }
                pos = PhysicalLine(text, pos, physical);
                content += physical;
            }
        }
        // The stored text is the raw span with every joined line and its endings, so Serialize
        // returns it byte for byte.
        const std::size_t line = Append(std::string(text.substr(start, pos - start)));
        lines_[line].open = open;
        // Blank lines before the header are kept but not read; after it, every line goes to
        // ReadLine.
        if (header) {
            ReadLine(content, section);
            continue;
        }
        std::string_view first = Trimmed(content);
        // A byte order mark is skipped only at the very start of the text.
        if (start == 0 && first.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            first = Trimmed(first.substr(kByteOrderMark.size()));
        }
        if (first.empty()) continue;
        // The first line that is not blank decides: anything but a header makes the whole file a
        // problem.
        if (!IsHeader(first)) {
            problem_ = "no REGEDIT4 line at its start";
            return;
        }
        header = true;
    }
    if (!header) problem_ = "no REGEDIT4 line at its start";
}

void RegistryFile::ReadLine(std::string_view content, Key*& section) {
    // last_ is the line that ParseLines has just appended, the one being read.
    const std::size_t line = last_;
    const std::size_t lead = content.find_first_not_of(" \t");
    if (lead == std::string_view::npos || content[lead] == ';') return;
    const std::string trimmed(content.substr(lead));
    if (trimmed[0] == '[') {
        auto close = trimmed.rfind(']');
        // A bracket line without ']' gets an empty path and, like a deletion line, closes the
        // current section, so the values after it are skipped.
        std::string path = close == std::string::npos ? "" : trimmed.substr(1, close - 1);
        section = nullptr;
        // A deletion line ("[-...]") starts no key: its values are not read.
        if (path.empty() || path[0] == '-') return;
        // A key that appears twice keeps its first id; its later sections add to the same values,
        // and insert_or_assign lets the last value of a name win.
        auto [key, added] = keys_.try_emplace(ascii::Lowered(path), Key{keys_.size(), line});
        section = &key->second;
    }
    if (section == nullptr) return;
    // last follows every line of the section that is not blank or a comment, unreadable values
    // included, so a new value goes after them.
    section->last = line;
    if (trimmed[0] == '[') return;
    if (auto value = ParseValueLine(trimmed)) {
        std::string slot = SlotName(*section, value->name);
        values_.insert_or_assign(std::move(slot), Slot{std::move(*value), line});
    }
}

RegistryFile RegistryFile::Load(const std::string& path) {
    // A missing file gives the plain empty store; any other read failure also gives an empty
    // store, but with the problem set, so Save will not replace the file.
    SmallFile file = ReadSmallFile(path, kMaxStoreBytes);
    if (file.ok) return Parse(file.text);
    RegistryFile store;
    if (file.problem != "missing") store.problem_ = file.problem;
    return store;
}

std::string RegistryFile::Serialize() const {
    std::size_t size = 0;
    for (const Line& line : lines_) size += line.text.size();
    std::string out;
    out.reserve(size);
    // Following next instead of the vector's order puts inserted lines where they belong.
    for (std::size_t line = first_; line != kEnd; line = lines_[line].next) {
        out += lines_[line].text;
    }
    return out;
}

bool RegistryFile::Save(const std::string& path) const {
    if (!problem_.empty()) return false;
    std::error_code ec;
    // A failure to create the folder is left for open() to report.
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
    auto key = keys_.find(ascii::Lowered(keyPath));
    if (key == keys_.end()) return nullptr;
    auto slot = values_.find(SlotName(key->second, name));
    return slot == values_.end() ? nullptr : &slot->second.value;
}

void RegistryFile::Set(const std::string& keyPath, Value value) {
    // SectionFor creates the key and its missing parents first, appending their sections to the
    // file.
    Key& key = SectionFor(keyPath);
    std::string slotName = SlotName(key, value.name);
    std::string text = ValueLine(value);
    if (auto slot = values_.find(slotName); slot != values_.end()) {
        const std::size_t line = slot->second.line;
        // The new text takes the old line's own ending; a value that was continued becomes one
        // complete line, so open is cleared.
        lines_[line].text = text + Ending(line);
        lines_[line].open = false;
        slot->second.value = std::move(value);
        return;
    }
    // Each new value goes right after the section's last line and becomes its new last, so several
    // new values keep their order.
    key.last = InsertAfter(key.last, std::move(text));
    values_.emplace(std::move(slotName), Slot{std::move(value), key.last});
}

RegistryFile::Key& RegistryFile::SectionFor(const std::string& keyPath) {
    if (auto key = keys_.find(ascii::Lowered(keyPath)); key != keys_.end()) return key->second;
    // Creating a key creates every missing key on its path, as the registry does; each new
    // section goes at the end of the file after a blank line.
    for (std::size_t slash = keyPath.find('\\', 1);; slash = keyPath.find('\\', slash + 1)) {
        const std::string path = keyPath.substr(0, slash);
        // The 0 for last is replaced at once by the new section's header line.
        auto [key, added] = keys_.try_emplace(ascii::Lowered(path), Key{keys_.size(), 0});
        if (added) {
            // The file's last line must end first, so that the blank line and the header start
            // lines of their own.
            EndLine(last_);
            Append(newline_);
            key->second.last = Append("[" + path + "]" + newline_);
        }
        if (slash == std::string::npos) return key->second;
    }
}

std::string RegistryFile::SlotName(const Key& key, const std::string& name) const {
    // The key's id bytes form a prefix, so equal value names under different keys never collide.
    // Ids stay distinct because each is keys_.size() when its key is added, and keys are never
    // removed.
    std::string slot(reinterpret_cast<const char*>(&key.id), sizeof key.id);
    return slot + ascii::Lowered(name);
}

std::size_t RegistryFile::Append(std::string text) {
    lines_.push_back({std::move(text), kEnd});
    const std::size_t line = lines_.size() - 1;
    if (last_ == kEnd) {
        first_ = line;
        // New lines end as the file's first line does.
        if (lines_[line].text.size() >= 2 && Ending(line) == "\r\n") newline_ = "\r\n";
    } else {
        lines_[last_].next = line;
    }
    last_ = line;
    return line;
}

std::size_t RegistryFile::InsertAfter(std::size_t line, std::string text) {
    EndLine(line);
    // The new line copies the ending of the line before it, which EndLine has just made sure is
    // there.
    lines_.push_back({std::move(text) + Ending(line), lines_[line].next});
    const std::size_t added = lines_.size() - 1;
    lines_[line].next = added;
    if (last_ == line) last_ = added;
    return added;
}

// Makes the line end with a line ending, and with a blank line after a hex value that the file
// left continued at its end, so that a line added after it is not read as part of it.
void RegistryFile::EndLine(std::size_t line) {
    // kEnd comes in when the store has no lines yet.
    if (line == kEnd) return;
    if (Ending(line).empty()) lines_[line].text += newline_;
    if (lines_[line].open) {
        lines_[line].text += newline_;
        lines_[line].open = false;
    }
}

std::string RegistryFile::Ending(std::size_t line) const {
    const std::string& text = lines_[line].text;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) return "\r\n";
    if (!text.empty() && text.back() == '\n') return "\n";
    return "";
}

std::string RegistryPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // An empty XDG_CONFIG_HOME counts as unset; without HOME the path is relative to the working
    // directory.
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

std::string ReadStoredString(std::uint32_t root, const std::string& subkey, const std::string& name,
                             const std::string& defaultValue) {
    std::string keyPath = FullKeyPath(root, subkey);
    if (keyPath.empty()) return defaultValue;
    RegistryFile file = RegistryFile::Load(RegistryPath());
    const RegistryFile::Value* value = file.Find(keyPath, name);
    if (value == nullptr || value->type != kRegSz) return defaultValue;
    // The data is cut at its first NUL, so a string stored with a terminator reads back without
    // it.
    return value->data.substr(0, value->data.find('\0'));
}

void WriteStoredString(std::uint32_t root, const std::string& subkey, const std::string& name,
                       const std::string& value) {
    std::string keyPath = FullKeyPath(root, subkey);
    if (keyPath.empty()) return;
    std::string path = RegistryPath();
    RegistryFile file = RegistryFile::Load(path);
    if (!file.problem().empty()) return;  // not the program's to replace
    // Start-up writes the same values every time: leave the file alone when nothing changes.
    const RegistryFile::Value* current = file.Find(keyPath, name);
    // Only a string with the same bytes counts as unchanged; a value of another type is replaced
    // by the string.
    if (current != nullptr && current->type == kRegSz && current->data == value) return;
    file.Set(keyPath, {name, kRegSz, value});
    // The result of Save is ignored, as the declaration says of failures.
    file.Save(path);
}

}  // namespace orvane
