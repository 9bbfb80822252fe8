/*
 * Checks that SafeFileName maps each caption to a single name: separators and reserved characters
 * become hyphens, an empty caption, "." and ".." gain a leading hyphen, and Windows-1252 bytes
 * become UTF-8.
 */
#include "extract/safe_file_name.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::string_literals;

TEST(SafeFileName, MakesEveryCaptionOneNameInsideTheChosenFolder) {
    // The s suffix keeps the embedded NUL in the caption; a plain literal would cut it short at
    // "nul".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"title.bmp", "title.bmp"},
        {"a\"b\\c/d:e*f?g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
        {"..\\..\\evil.txt", "..-..-evil.txt"},
        {"/etc/passwd", "-etc-passwd"},
        {"", "-"},
        {".", "-."},
        {"..", "-.."},
        {"...", "..."},
        {".hidden", ".hidden"},
        {"nul\0byte"s, "nul-byte"},
        // Windows-1252 bytes become UTF-8: e acute, the euro sign, an unassigned code.
        {"Caf\xE9 \x80 \x81", "Caf\xC3\xA9 \xE2\x82\xAC \xC2\x81"},
    };
    for (const auto& [caption, name] : cases) EXPECT_EQ(SafeFileName(caption), name) << caption;
}

}  // namespace
}  // namespace orvane
