/*
 * Reads a mount table line by line, keeps entries whose type is iso9660 or udf, decodes the octal
 * escapes in their mount points and returns those that are still directories. A table that cannot
 * be opened gives an empty list.
 */
#include "platform/drives.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvane {

namespace {

// The mount table writes space, tab, newline and backslash as octal escapes ("\040").
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Needs three characters after the backslash: "\040" decodes to a space, while a backslash
        // not followed by three octal digits is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                out.push_back(static_cast<char>(std::stoi(digits, nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

}  // namespace

std::vector<std::string> FindCdDrives(const std::string& mountTable) {
    std::vector<std::string> drives;
    std::ifstream in(mountTable);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type)) continue;
        if (type != "iso9660" && type != "udf") continue;
        std::string path = Unescape(mountPoint);
        std::error_code ec;
        if (!std::filesystem::is_directory(path, ec)) continue;
        drives.push_back(path);
    }
    return drives;
}

}  // namespace orvane
