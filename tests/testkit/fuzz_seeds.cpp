/*
 * Builds the starting corpus for the fuzz targets from the testkit's format writers, mapping each
 * target name to one or two small well-formed inputs. The archive targets share one archive whose
 * first member is a resource tree with a record of each interpreted type. The members those
 * records name follow it, so mutations start from inputs where the records find what they refer
 * to.
 */
#include "testkit/fuzz_seeds.h"

#include <QImage>

#include "testkit/hostile_names.h"
#include "testkit/resource_tree_games.h"
#include "testkit/sound_writer.h"
#include "testkit/tm_writer.h"
#include "testkit/wine_prefix.h"
#include "testkit/xmg_writer.h"

namespace orvane::testkit {

namespace {

using namespace std::string_literals;
using namespace xrcdata;

// One record of every type the loaders interpret, naming the members of FuzzXrcMembers.
std::string EveryRecordTree() {
    XrcRecordLayout cellar = Record(3, 0, "Cellar", SubArchive());
    cellar.index = 4;
    return BuildXrc(Record(
        1, 0, "Root", "",
        {cellar, Record(11, 2, "Knight", Model("k", "m.dat", "skin.tm")),
         Record(11, 3, "Opening", AtEight("v.sss")), Record(13, 2, "Pic", Counted("pic.xmg")),
         Record(13, 4, "Story", InlineText("Once.")),
         Record(29, 0, "Caption", Counted("Hello"), {Record(16, 0, "Hi", Counted("snd.isn"))}),
         Record(16, 0, "Loose", Counted("loud.iss")), Record(16, 0, "Quiet", Counted(".")),
         Record(32, 0, "File", Counted("st.sn")), Record(34, 0, "Cut", Counted("b.bbb")),
         Record(7, 1, "Other", "\x01\x02\x03"s)}));
}

// A 6×4 picture whose channels vary with position, so the encoder has real content. Every channel
// stays within 0..255: red peaks at 5*40 = 200, green at 3*60 = 180, and blue falls to 200 - 5*3*8
// = 80.
QImage Gradient() {
    QImage image(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) image.setPixel(x, y, qRgb(x * 40, y * 60, 200 - x * y * 8));
    }
    return image;
}

std::string StereoAdpcm() {
    // Each byte is i*37 truncated to a char, so the 4096 block bytes form a varying pattern rather
    // than silence.
    std::string blocks(4096, '\0');
    for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i] = static_cast<char>(i * 37);
    return BuildAdpcmSoundEntry(SoundLayout("1", "1", blocks).SampleCount("4082"));
}

// The names of the members, one per line.
std::string NameLines(const std::vector<Member>& members) {
    std::string lines;
    // Names are joined with "\n" only between them, so the text has no trailing newline. An empty
    // name at the front leaves lines empty and so leaves no trace, while a later empty name
    // (HostileMembers' third) shows as an empty line.
    for (const Member& member : members) lines += (lines.empty() ? "" : "\n") + member.name;
    return lines;
}

}  // namespace

std::vector<Member> FuzzXrcMembers() {
    return {{"m.dat", "data"},
            {"snd.isn", MonoSoundEntry()},
            {"st.sn", StereoSoundEntry()},
            {"pic.xmg", EncodeXmg(Gradient(), {0, 0, 0})},
            {"skin.tm", BuildTm(1, {{{{200, 100, 50}}, {{"t.bmp", 1, 1, "\0"s}}, {}}})}};
}

std::map<std::string, std::vector<std::string>> FuzzSeeds() {
    std::vector<Member> members = FuzzXrcMembers();
    // The tree is put in front so it is the archive's first member, ahead of the members its
    // records name.
    members.insert(members.begin(), {"F.xrc", EveryRecordTree()});
    const TmPaletteLayout warm{{{200, 100, 50}, {20, 10, 5}},
                               {{"sun.bmp", 3, 2, "\0\1\0\1\0\1"s}, {"dusk.bmp", 2, 1, "\1\1"s}},
                               {}};
    // fuzz_archive, fuzz_mount and fuzz_find start from the same archive, and fuzz_save_names also
    // gets a list where one name repeats.
    return {
        {"fuzz_root_archive", {BuildRootArchive({{1, 0, "Intro"}, {2, 0x1A, "Hall"}})}},
        {"fuzz_archive", {BuildXarc(members)}},
        {"fuzz_mount", {BuildXarc(members)}},
        {"fuzz_find", {BuildXarc(members)}},
        {"fuzz_xarc_directory", {BuildXarc({{"a.txt", "a"}, {"b.xmg", "bb"}, {"", ""}})}},
        {"fuzz_xrc", {EveryRecordTree()}},
        {"fuzz_texture", {BuildTm(1, {warm}), BuildTm(2, {warm, warm})}},
        {"fuzz_xmg",
         {EncodeXmg(Gradient(), {1, 2, 3}), EncodeXmg(Gradient(), {0, 0, 0}, XmgQuality::Lossy)}},
        {"fuzz_sound",
         {BuildPcmSoundEntry(SoundLayout("0", "1", PcmBytes({0, 1000, -1000, 32767}))),
          StereoAdpcm()}},
        {"fuzz_save_names", {NameLines(HostileMembers()), "same.txt\nsame.txt\nimage.xmg"}},
        {"fuzz_registry",
         {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Tamsor\\Orvane Viewer]\n"
          "\"Name\"=\"text \\\"quoted\\\"\"\n\"N\"=dword:0000002a\n\"B\"=hex:01,02,ff\n"
          "@=\"default\"\n"}},
        {"fuzz_wine_registry",
         {WineHiveText(WineRootKey("Software\\Brandovar\\Velkin", "C:\\Games\\Orvane")),
          "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/games/steam\"\n\t}\n}\n"}},
    };
}

}  // namespace orvane::testkit
