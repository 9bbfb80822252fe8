/*
 * Builds the demo game on disk from record layouts. Each Write helper assembles trees with Record,
 * packs them with their members through BuildXarc, and writes archives and loose files through one
 * DemoWriter. WriteDemoGame writes the root archive first and then the folders it lists, though
 * the Lost entry gets no folder. The helpers share only the root path, so their order decides
 * nothing but the order of writes.
 */
#include "testkit/demo_game.h"

#include <filesystem>

#include "testkit/archives.h"
#include "testkit/demo_media.h"
#include "testkit/game_dir.h"

namespace orvane::testkit {

namespace {

using namespace xrcdata;

// Holds the game folder; every relative path is joined to it with a forward slash.
struct DemoWriter {
    std::string root;
    void Write(const std::string& relative, const std::string& bytes) const {
        WriteFile(root + "/" + relative, bytes);
    }
};

// A record of type 1 with empty data, whose children form the tree of one archive.
XrcRecordLayout TreeRoot(const std::string& name, std::vector<XrcRecordLayout> children) {
    return Record(1, 0, name, "", std::move(children));
}

XrcRecordLayout SubArchiveRecord(const std::string& name, std::int16_t index) {
    XrcRecordLayout r = Record(3, 0, name, SubArchive());
    // Record takes no index, so the sub-archive number is set after building.
    r.index = index;
    return r;
}

// The "Static" archive: its resource tree is named Static.xrc, which adds the folders found
// beside it.
void WriteStatic(const DemoWriter& demo) {
    // menu.isn and logo.xmg are packed inside the archive, while click.iss is written loose in
    // Static/xarc.
    XrcRecordLayout tree = TreeRoot(
        "Static",
        {
            Record(29, 0, "Menu", Counted("Main menu music")),
            Record(16, 0, "MenuTheme", Counted("menu.isn")),
            Record(13, 2, "Logo", Counted("logo.xmg")),
            Record(13, 4, "Credits", InlineText("Made with care for the players of Orvane.")),
            Record(16, 0, "Click", Counted("click.iss")),
        });
    // readme.txt is a member that no record names.
    demo.Write("Static/Static.xarc", BuildXarc({
                                         {"Static.xrc", BuildXrc(tree)},
                                         {"menu.isn", DemoSound(SoundKind::PcmMono, 0)},
                                         {"logo.xmg", DemoImage(0)},
                                         {"readme.txt", "Static content of the demo game.\r\n"},
                                     }));
    demo.Write("Static/xarc/click.iss", DemoSound(SoundKind::PcmMono, 1));
    // Extra folders beside the Static archive; "xarc" is never listed.
    XrcRecordLayout extras = TreeRoot("Extras", {Record(32, 0, "Notes", Counted("notes.txt"))});
    demo.Write("Static/Extras/Extras.xarc",
               BuildXarc({
                   {"Extras.xrc", BuildXrc(extras)},
                   {"notes.txt", "Extra folder found on disk beside the Static archive.\r\n"},
               }));
    // Nothing is written into Empty, so the folder is created on its own.
    std::filesystem::create_directories(demo.root + "/Static/Empty");
}

// Every record type the loaders know, members they take over, loose files present and missing,
// and sub-archives present and missing.
void WriteIntro(const DemoWriter& demo) {
    // The literals are split so that \x02 does not take the following AB into one longer hex
    // escape. The explicit lengths keep the leading NUL of Marker's data, which would otherwise
    // end the string.
    XrcRecordLayout chapter =
        Record(7, 0, "Chapter",
               std::string("\x01\x02"
                           "AB\x7F",
                           5),
               {
                   Record(13, 4, "Intro", InlineText("A second text of the same name.")),
                   Record(13, 4, "Intro", InlineText("And a third one.")),
                   Record(8, 0, "Marker",
                          std::string("\x00\xFF"
                                      "z",
                                      3)),
               });
    // "Intro" appears at the root and twice inside Chapter, so names repeat within one tree.
    // Silence names an empty file name, and Gone, Odd and Lost scene name files written nowhere.
    XrcRecordLayout tree = TreeRoot(
        "Intro",
        {
            Record(13, 4, "Intro", InlineText("The story begins in the valley of Orvane.")),
            chapter,
            Record(29, 0, "Greeting", Counted("Welcome, traveller.")),
            Record(16, 0, "Hello", Counted("hello.iss")),
            Record(16, 0, "Gone", Counted("gone.iss")),
            Record(16, 0, "Theme", Counted("theme.isn")),
            Record(16, 0, "Duet", Counted("duet.sn")),
            Record(16, 0, "Echo", Counted("echo.sn")),
            Record(29, 0, "Narration", Counted("The narrator speaks.")),
            Record(16, 0, "Silence", Counted("")),
            Record(16, 0, "Odd", Counted("odd.wav")),
            Record(13, 2, "Title", Counted("title.xmg")),
            Record(11, 2, "Knight", Model("k", "knight.mdl", "knight.tm")),
            Record(11, 3, "Opening", AtEight("opening.sss")),
            Record(11, 4, "Prop", AtEight("prop.dat")),
            Record(11, 9, "Other", AtEight("ignored")),
            Record(13, 7, "Sketch", Counted("not read")),
            Record(32, 0, "Data", Counted("data.bin")),
            Record(34, 0, "Cutscene", Counted("cut.bbb")),
            Record(34, 0, "Lost scene", Counted("lost.bbb")),
            Record(38, 0, "Walls", Counted("walls.tm")),
            SubArchiveRecord("Cellar", 4),
            SubArchiveRecord("Attic", 7),
            Record(42, 0, "Script", std::string("say \"hello\"\r\n\x00\x01\x02", 16)),
        });
    // The tree comes first among the members. scene.XMG, with its upper-case extension, and
    // unlisted.txt are members that no record names. The sounds use variants 2, 3 and 6, and
    // variant 6 wraps to the same tune as 0.
    demo.Write("Intro/Intro.xarc", BuildXarc({
                                       {"Intro.xrc", BuildXrc(tree)},
                                       {"theme.isn", DemoSound(SoundKind::AdpcmMono, 2)},
                                       {"duet.sn", DemoSound(SoundKind::AdpcmStereo, 3)},
                                       {"echo.sn", DemoSound(SoundKind::PcmStereo, 6)},
                                       {"title.xmg", DemoImage(1)},
                                       {"knight.mdl", "model bytes"},
                                       {"knight.tm", DemoTextureSet(0)},
                                       {"prop.dat", "prop bytes"},
                                       {"data.bin", std::string("\x00\x01\x02\x03", 4)},
                                       {"walls.tm", DemoTextureSet(1)},
                                       {"scene.XMG", DemoImage(2)},
                                       {"unlisted.txt", "A member that no record names.\r\n"},
                                   }));
    // Only hello.iss, opening.sss and cut.bbb are written loose in Intro/xarc; gone.iss and
    // lost.bbb stay absent.
    demo.Write("Intro/xarc/hello.iss", DemoSound(SoundKind::PcmStereo, 4));
    demo.Write("Intro/xarc/opening.sss", "demo video");
    demo.Write("Intro/xarc/cut.bbb", "demo video");
    XrcRecordLayout cellar =
        TreeRoot("Cellar of Intro", {Record(32, 0, "Barrel", Counted("barrel.txt"))});
    // This archive matches the Cellar record's index 4, and no folder 07 is written for Attic.
    demo.Write("Intro/04/04.xarc", BuildXarc({
                                       {"04.xrc", BuildXrc(cellar)},
                                       {"barrel.txt", "An old barrel.\r\n"},
                                   }));
}

// A folder by number (0x1A) whose resource tree is "1a.xrc", which adds "1a\04\04.xarc".
void WriteNumbered(const DemoWriter& demo, const std::string& hex, const std::string& xrcName,
                   const std::string& special) {
    // The two records named Rain differ in type: one holds a counted text, the other a file name.
    XrcRecordLayout tree = TreeRoot(
        "Folder " + hex, {
                             Record(13, 4, "About", InlineText("A folder given by number.")),
                             Record(29, 0, "Rain", Counted("Rain on the roof.")),
                             Record(16, 0, "Rain", Counted("rain.iss")),
                         });
    // The folder and archive use upper-case hex digits, while the tree member takes the spelling
    // given in xrcName, which is lower case for 1A.
    demo.Write(hex + "/" + hex + ".xarc", BuildXarc({
                                              {xrcName, BuildXrc(tree)},
                                              {"sky.xmg", DemoImage(3)},
                                          }));
    demo.Write(hex + "/xarc/rain.iss", DemoSound(SoundKind::AdpcmStereo, 5));
    // An empty special writes no inner archive; both calls below pass a path.
    if (!special.empty()) {
        XrcRecordLayout inner =
            TreeRoot("Hidden chamber", {Record(32, 0, "Map", Counted("map.txt"))});
        demo.Write(special, BuildXarc({{"04.xrc", BuildXrc(inner)}, {"map.txt", "A map.\r\n"}}));
    }
}

// A folder big enough that loading it shows the progress bar.
void WriteBig(const DemoWriter& demo) {
    std::vector<Member> members;
    XrcRecordLayout tree = TreeRoot("Library", {});
    constexpr int kBooks = 4000;
    for (int i = 0; i < kBooks; ++i) {
        std::string name = "book" + std::to_string(i) + ".txt";
        members.push_back({name, "Page " + std::to_string(i) + " of the library.\r\n"});
        tree.children.push_back(Record(32, 0, "Book " + std::to_string(i), Counted(name)));
    }
    // The tree can only be built once all 4000 children are in, so its member is inserted at the
    // front last. This keeps it first, as in every other archive here.
    members.insert(members.begin(), {"Library.xrc", BuildXrc(tree)});
    demo.Write("Library/Library.xarc", BuildXarc(members));
}

}  // namespace

void WriteDemoGame(const std::string& folder) {
    DemoWriter demo{folder};
    // Named folders carry 0, and the numbered ones carry 0x1A and 0x26, which reappear as the
    // folder names 1A and 26. Lost has no folder written.
    demo.Write("x.xarc", BuildRootArchive({
                             {1, 0, "Intro"},
                             {2, 0x1A, "Rooftops"},
                             {2, 0x26, "Harbour"},
                             {1, 0, "Library"},
                             {1, 0, "Lost"},
                         }));
    WriteStatic(demo);
    WriteIntro(demo);
    // 1A nests its inner archive at 04, and 26 nests its one at 02.
    WriteNumbered(demo, "1A", "1a.xrc", "1A/04/04.xarc");
    WriteNumbered(demo, "26", "26.xrc", "26/02/02.xarc");
    WriteBig(demo);
}

}  // namespace orvane::testkit
