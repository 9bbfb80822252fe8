/*
 * Writes a synthetic game onto disk for benchmarks: one XARC per top-level folder and a root
 * x.xarc that lists every folder as a named one. Members are generated by index: every fourth one
 * is raw filler, and the rest cycle through an XMG picture, a TM texture set and a PCM sound,
 * unless RawOnly makes all of them raw. Only sound members get a record in the folder's resource
 * tree, and that tree is stored as the folder's first member only when it has any records.
 */
#include "testkit/bench_games.h"

#include <QImage>
#include <vector>

#include "testkit/archives.h"
#include "testkit/game_dir.h"
#include "testkit/sound_writer.h"
#include "testkit/tm_writer.h"
#include "testkit/xmg_writer.h"

namespace orvane::testkit {

namespace {

// The size is 512 + (i * 37) % 3584, so it runs from 512 to 4095 bytes; for i = 3 that is 623
// bytes, every one holding the low byte of i.
std::string RawMember(int i) {
    return std::string(static_cast<std::size_t>(512 + (i * 37) % 3584), static_cast<char>(i));
}

// A 32 by 32 gradient with red from x and green from y, and blue from the low byte of seed, so
// each folder's picture differs.
QImage SmallImage(int seed) {
    QImage image(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) image.setPixel(x, y, qRgb(x * 8, y * 8, seed & 255));
    }
    return image;
}

std::string TextureSet(const std::string& stem) {
    return BuildTm(1, {{{{1, 2, 3}, {4, 5, 6}},
                        {{stem + "a.bmp", 8, 8, std::string(64, '\1')},
                         {stem + "b.bmp", 4, 4, std::string(16, '\0')}},
                        {}}});
}

std::vector<Member> FolderMembers(int f, int members, BenchKinds kinds, XrcRecordLayout& root) {
    std::vector<Member> list;
    // The picture and the sound are encoded once per folder and the same bytes are reused for
    // every member of that kind.
    const std::string xmg = EncodeXmg(SmallImage(f), {0, 0, 0});
    const std::string sound =
        BuildPcmSoundEntry(SoundLayout("0", "1", PcmBytes(std::vector<std::int16_t>(1000, 7))));
    for (int i = 0; i < members; ++i) {
        const std::string stem = "f" + std::to_string(f) + "m" + std::to_string(i);
        // With RawOnly this branch takes every member, so the folder gets no sound records and
        // therefore no .xrc member.
        if (kinds == BenchKinds::RawOnly || i % 4 == 0) {
            list.push_back({stem + ".dat", RawMember(i)});
        } else if (i % 4 == 1) {
            list.push_back({stem + ".xmg", xmg});
        } else if (i % 4 == 2) {
            list.push_back({stem + ".tm", TextureSet(stem)});
        } else {
            list.push_back({stem + ".isn", sound});
            // A type-16 record named after the stem, whose data is the counted file name of the
            // sound member it refers to.
            root.children.push_back(Record(16, 0, stem, xrcdata::Counted(stem + ".isn")));
        }
    }
    return list;
}

}  // namespace

void WriteBenchGame(const std::string& folder, int folders, int members, BenchKinds kinds) {
    std::vector<FolderLayout> tops;
    for (int f = 0; f < folders; ++f) {
        const std::string name = "F" + std::to_string(f);
        // Kind 1 marks a named folder, so the number stays 0.
        tops.push_back({1, 0, name});
        XrcRecordLayout root = Record(1, 0, name, "");
        std::vector<Member> list = FolderMembers(f, members, kinds, root);
        // The tree goes in front of the members, named after the folder, and only when at least
        // one sound record was added.
        if (!root.children.empty()) list.insert(list.begin(), {name + ".xrc", BuildXrc(root)});
        // folder is joined without a separator, so the caller passes it ending in one.
        WriteFile(folder + name + "/" + name + ".xarc", BuildXarc(list));
    }
    WriteFile(folder + "x.xarc", BuildRootArchive(tops));
}

}  // namespace orvane::testkit
