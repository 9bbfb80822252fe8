#include "base/member_tag.h"

#include <string_view>

#include "base/ascii.h"

namespace orvane {

std::uint64_t TagOffset(const std::string& tag) {
    return ascii::LeadingDecimal(std::string_view(tag).substr(0, tag.find(' ')));
}

std::uint64_t TagLength(const std::string& tag) {
    auto space = tag.find(' ');
    return space == std::string::npos
               ? 0
               : ascii::LeadingDecimal(std::string_view(tag).substr(space + 1));
}

std::string MemberTag(std::uint64_t offset, std::uint64_t size) {
    std::string tag = std::to_string(offset);
    tag += ' ';
    tag += std::to_string(size);
    tag += '\0';
    return tag;
}

namespace {

// The length of the run of decimal digits at the start of text.
std::size_t DigitRun(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    return n;
}

}  // namespace

bool IsMemberTag(std::string_view tag) {
    std::size_t offsetDigits = DigitRun(tag);
    if (offsetDigits == 0 || offsetDigits >= tag.size() || tag[offsetDigits] != ' ') return false;
    std::string_view rest = tag.substr(offsetDigits + 1);
    std::size_t lengthDigits = DigitRun(rest);
    return lengthDigits > 0 && lengthDigits < rest.size() && rest[lengthDigits] == '\0';
}

ByteRange EntryRange(const std::string& path, const std::string& tag) {
    ByteRange file = ByteRange::WholeFile(path);
    if (tag.find('\0') == std::string::npos) return file;
    return file.Sub(TagOffset(tag), TagLength(tag));
}

}  // namespace orvane
