/*
 * Parses and builds member tags with LeadingDecimal and std::to_string. EntryRange turns a tag
 * into a part of the file, which ByteRange::Sub bounds-checks.
 */
#include "base/member_tag.h"

#include <string_view>

#include "base/ascii.h"

namespace orvane {

std::uint64_t TagOffset(const std::string& tag) {
    // Without a space, find gives npos and substr takes the whole tag. "120 64\0" gives 120.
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
    // The NUL is pushed explicitly and std::string keeps it, so MemberTag(120, 64) has seven
    // characters.
    tag += '\0';
    return tag;
}

bool IsMemberTag(std::string_view tag) {
    // The position after the digits that start at from; npos when there are none or nothing
    // follows them.
    auto afterDigits = [&tag](std::size_t from) {
        std::size_t end = from;
        while (end < tag.size() && tag[end] >= '0' && tag[end] <= '9') ++end;
        // Requiring a character after the digits lets the caller read tag[end] without a bounds
        // check.
        return end > from && end < tag.size() ? end : std::string_view::npos;
    };
    std::size_t space = afterDigits(0);
    if (space == std::string_view::npos || tag[space] != ' ') return false;
    std::size_t nul = afterDigits(space + 1);
    return nul != std::string_view::npos && tag[nul] == '\0';
}

ByteRange EntryRange(const std::string& path, const std::string& tag) {
    return EntryRange(ByteRange::WholeFile(path), tag);
}

ByteRange EntryRange(const ByteRange& file, const std::string& tag) {
    // A tag without a NUL is not a member tag, so the whole file is returned.
    if (tag.find('\0') == std::string::npos) return file;
    return file.Sub(TagOffset(tag), TagLength(tag));
}

}  // namespace orvane
