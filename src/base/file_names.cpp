/*
 * ExtensionOf lower-cases only ASCII letters, through ascii::Lowered. ReplaceForbiddenCharacters
 * copies the name and swaps each forbidden byte for '-', so the length never changes.
 */
#include "base/file_names.h"

#include "base/ascii.h"

namespace orvane {

std::string ExtensionOf(std::string_view name) {
    auto dot = name.rfind('.');
    // "a.tar.GZ" gives "gz", "README" gives "readme", and "name." gives an empty string.
    return ascii::Lowered(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

std::string ReplaceForbiddenCharacters(std::string_view name) {
    std::string safe(name);
    for (char& c : safe) {
        switch (c) {
            case '"':
            case '\\':
            case '/':
            case ':':
            case '*':
            case '?':
            case '<':
            case '>':
            case '|':
                c = '-';
                break;
            default:
                break;
        }
    }
    return safe;
}

}  // namespace orvane
