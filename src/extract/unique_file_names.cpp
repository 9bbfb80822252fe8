#include "extract/unique_file_names.h"

namespace orvane {

namespace {

struct SplitName {
    std::string stem;
    std::string extension;  // with its dot; "" when there is none
};

// A dot at the start is part of the stem (".hidden" has no extension), and an extension that
// leaves no room for a numbered stem is no extension.
SplitName Split(const std::string& name, NameShape shape) {
    const std::size_t dot = name.rfind('.');
    if (shape == NameShape::Folder || dot == std::string::npos || dot == 0 ||
        name.size() - dot > kMaxNameBytes / 2) {
        return {name, ""};
    }
    return {name.substr(0, dot), name.substr(dot)};
}

// text cut to at most bytes, never inside a UTF-8 sequence.
std::string CutAtCharacter(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string Compose(const SplitName& name, const std::string& number) {
    const std::size_t room = kMaxNameBytes - number.size() - name.extension.size();
    return CutAtCharacter(name.stem, room) + number + name.extension;
}

}  // namespace

std::string UniqueFileNames::Claim(const std::string& name, NameShape shape) {
    const SplitName split = Split(name, shape);
    std::string candidate = Compose(split, "");
    if (used_.insert(candidate).second) return candidate;
    const char shapeLetter = shape == NameShape::Folder ? 'D' : 'F';
    unsigned long long& number = nextNumber_.try_emplace(shapeLetter + name, 2).first->second;
    do {
        candidate = Compose(split, " (" + std::to_string(number++) + ")");
    } while (!used_.insert(candidate).second);
    return candidate;
}

}  // namespace orvane
