/*
 * Builds the byte images of the game's archive formats for tests. BuildXarc writes a 12-byte
 * header, a directory of name, size and a zero word per member, then the members' bytes back to
 * back. BuildXrc writes a record tree in pre-order through the recursive AppendRecord, and the
 * xrcdata helpers build the data blocks that go inside records. BuildRootArchive puts these
 * together: one XARC whose single resource-tree member lists the top-level folders, with a check
 * that the folder count lands where readers expect it.
 */
#include "testkit/archives.h"

#include <stdexcept>

#include "testkit/bytes.h"

namespace orvane::testkit {

// Each directory entry is the NUL-terminated name, the member's size and a zero word, so the
// header's third word can point just past the directory to where the first member's bytes begin.
std::string BuildXarc(const std::vector<Member>& members) {
    Bytes directory;
    for (const Member& m : members) {
        directory.CString(m.name).I32(static_cast<std::int32_t>(m.data.size())).I32(0);
    }
    Bytes out;
    out.I32(0)
        .I32(static_cast<std::int32_t>(members.size()))
        .I32(static_cast<std::int32_t>(12 + directory.size()))
        .Raw(directory.str());
    for (const Member& m : members) out.Raw(m.data);
    return out;
}

// A record is written as type, subtype, 16-bit index, counted name, 32-bit data size, the data,
// and 32-bit child count, then each child in turn, so the recursion goes as deep as the tree.
static void AppendRecord(Bytes& out, const XrcRecordLayout& r) {
    out.U8(r.type)
        .U8(r.subtype)
        .I16(r.index)
        .Counted(r.name)
        .I32(static_cast<std::int32_t>(r.data.size()))
        .Raw(r.data)
        .I32(static_cast<std::int32_t>(r.children.size()));
    for (const XrcRecordLayout& c : r.children) AppendRecord(out, c);
}

std::string BuildXrc(const XrcRecordLayout& root) {
    Bytes out;
    AppendRecord(out, root);
    return out;
}

namespace xrcdata {
std::string SubArchive(std::int16_t word0) {
    return Bytes().I16(word0).Zeros(2);
}
std::string Model(const std::string& s1, const std::string& s2, const std::string& s3) {
    return Bytes().Zeros(8).Counted(s1).Zeros(4).Counted(s2).Counted(s3);
}
std::string AtEight(const std::string& s) {
    return Bytes().Zeros(8).Counted(s);
}
std::string Counted(const std::string& s) {
    return Bytes().Counted(s);
}
std::string InlineText(const std::string& text) {
    return Bytes().Zeros(66).Counted(text);
}
}  // namespace xrcdata

// The index stays 0 here; callers that need a number set it afterwards, as BuildRootArchive does
// for numbered folders.
XrcRecordLayout Record(std::uint8_t type, std::uint8_t subtype, std::string name, std::string data,
                       std::vector<XrcRecordLayout> children) {
    XrcRecordLayout r;
    r.type = type;
    r.subtype = subtype;
    r.name = std::move(name);
    r.data = std::move(data);
    r.children = std::move(children);
    return r;
}

std::string BuildRootArchive(const std::vector<FolderLayout>& folders) {
    // Member "x.xrc" makes the data start at 26; a root record named "Orvane" with 2 data
    // bytes then ends with its child count at 26 + 10 + 6 + 2 = 44.
    XrcRecordLayout root = Record(0, 0, "Orvane", std::string(2, '\0'));
    for (const FolderLayout& f : folders) {
        XrcRecordLayout r = Record(0, f.kind, f.name, "");
        r.index = f.number;
        root.children.push_back(r);
    }
    std::string archive = BuildXarc({{"x.xrc", BuildXrc(root)}});
    // Only the low byte of the folder count is compared at byte 44, and the size check makes sure
    // all four count bytes exist; if the encodings of Bytes change, this throws instead of writing
    // an archive readers would misparse.
    if (archive.size() < 48 || static_cast<unsigned char>(archive[44]) != (folders.size() & 0xFF)) {
        throw std::logic_error("root archive layout drifted");
    }
    return archive;
}

}  // namespace orvane::testkit
