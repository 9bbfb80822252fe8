#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::testkit {

struct Member {
    std::string name;
    std::string data;
};

// An XARC archive: header, directory, then the members' bytes back to back.
std::string BuildXarc(const std::vector<Member>& members);

// A resource-tree record with its children.
struct XrcRecordLayout {
    std::uint8_t type = 0;
    std::uint8_t subtype = 0;
    std::int16_t index = 0;
    std::string name;
    std::string data;
    std::vector<XrcRecordLayout> children;
};

// The records in pre-order, each followed by its children.
std::string BuildXrc(const XrcRecordLayout& root);

// Data blocks of the record types the loaders interpret.
namespace xrcdata {
std::string SubArchive(std::int16_t word0 = 0);                                          // type 3
std::string Model(const std::string& s1, const std::string& s2, const std::string& s3);  // 11/2
std::string AtEight(const std::string& s);        // 11/3 and 11/4
std::string Counted(const std::string& s);        // 13/2, 16, 29, 32, 34, 38
std::string InlineText(const std::string& text);  // 13/4: the text at offset 66
}  // namespace xrcdata

// Record helpers.
XrcRecordLayout Record(std::uint8_t type, std::uint8_t subtype, std::string name, std::string data,
                       std::vector<XrcRecordLayout> children = {});

// A top-level folder as the root archive lists it.
struct FolderLayout {
    std::uint8_t kind = 1;  // 1 named, 2 numbered
    std::int16_t number = 0;
    std::string name;
};

// The root archive "x.xarc": an XARC whose one resource-tree member's root record puts the
// folder count at byte 44, the folder records after it.
std::string BuildRootArchive(const std::vector<FolderLayout>& folders);

}  // namespace orvane::testkit
