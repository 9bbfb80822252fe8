/*
 * Builds game folders for resource-tree tests. Each has an archive whose first member is a
 * resource tree, records that name other members, loose files under the folder's "xarc" folder,
 * and sub-archive folders. WriteEveryRecordGame writes its loose files, then passes its records
 * and members to WriteFolderA. WriteLargeFolder writes straight into a GameDir without opening the
 * game.
 */
#include "testkit/resource_tree_games.h"

#include "testkit/bytes.h"
#include "testkit/game_dir.h"
#include "testkit/game_session.h"

namespace orvane::testkit {

using namespace std::string_literals;
using namespace xrcdata;

std::string MonoSoundEntry() {
    // The "s literal keeps the embedded NUL, which a plain C string would end at. The stereo entry
    // differs only in the field after the 8 and in its filler byte.
    return "Sound s\0 8 0 1 1 0 0 "s + std::string(8, '\x10');
}
std::string StereoSoundEntry() {
    return "Sound s\0 8 1 1 1 0 0 "s + std::string(8, '\x20');
}

std::vector<Member> WriteFolderA(GameSession& game, std::vector<XrcRecordLayout> records,
                                 std::vector<Member> members) {
    // The tree is inserted in front and included in the returned list, so every other member's
    // offset counts its size.
    members.insert(members.begin(), {"A.xrc", BuildXrc(Record(1, 0, "A root", "", records))});
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    game.Write("A/A.xarc", BuildXarc(members));
    // The game is opened only after both archives are on disk, since the root archive names the
    // folder that the second one fills.
    game.OpenGame();
    return members;
}

namespace {
XrcRecordLayout SubArchiveRecord(const std::string& name, std::int16_t index) {
    XrcRecordLayout r = Record(3, 0, name, SubArchive());
    r.index = index;
    return r;
}
}  // namespace

std::vector<Member> WriteEveryRecordGame(GameSession& game) {
    // The loose files cover the sound and video records. gone.iss is never written, and the record
    // naming "QUIET.SSN" differs in case from the file quiet.ssn.
    game.Write("A/xarc/loud.iss", StereoSoundEntry());
    game.Write("A/xarc/quiet.ssn", MonoSoundEntry());
    game.Write("A/xarc/v.sss", "video");
    // Only the sub-archive folder 04 is written; nothing exists for the Attic record's index
    // 0x0107.
    game.Write("A/04/04.xarc", BuildXarc({{"inner.txt", "inner"}}));
    return WriteFolderA(game,
                        {
                            SubArchiveRecord("Cellar", 4),      // #2
                            SubArchiveRecord("Attic", 0x0107),  // #3, missing
                            Record(11, 2, "Knight", Model("k", "model.mdl", "skin.tm")),
                            Record(11, 3, "Opening", AtEight("v.sss")),
                            Record(11, 4, "Prop", AtEight("m.dat")),
                            Record(11, 9, "Odd11", AtEight("ignored")),
                            Record(13, 2, "Title", Counted("pic.xmg")),  // #8
                            Record(13, 4, "Story", InlineText("Once.")),
                            Record(13, 7, "Odd13", Counted("zz")),
                            Record(16, 0, "Loud", Counted("loud.iss")),  // #11
                            Record(16, 0, "Quiet", Counted("QUIET.SSN")),
                            Record(16, 0, "Gone", Counted("gone.iss")),
                            Record(29, 0, "Greeting", Counted("Hello there")),  // #14
                            Record(16, 0, "Mono", Counted("snd.isn")),
                            Record(16, 0, "Duo", Counted("st.sn")),
                            Record(16, 0, "Hush", Counted("")),
                            Record(16, 0, "Wav", Counted("x.wav")),
                            Record(32, 0, "Data", Counted("file.bin")),  // #19
                            Record(34, 0, "Cut", Counted("b.bbb")),
                            Record(38, 0, "Walls", Counted("wall.tm")),
                            Record(42, 0, "Raw", "\x01\0\xFFz"s),  // #22
                        },
                        {
                            {"m.dat", "model data"},
                            {"pic.xmg", "XMG!"},
                            {"snd.isn", MonoSoundEntry()},
                            {"st.sn", StereoSoundEntry()},
                            {"model.mdl", "mdl"},
                            {"skin.tm", "tm"},
                            {"file.bin", "\0\x01"s},
                            {"wall.tm", "tm2"},
                            {"free.txt", "free"},
                        });
}

void WriteLargeFolder(const GameDir& dir, const std::string& folder, int members) {
    // Example with 41 members: texts at 0, 10, 20, 30 and 40 (5 records), and loose sounds at 0,
    // 20 and 40 (a caption and a sound each, 6 records), for 41+5+6 = 52 records. i%40 makes the
    // sounds at 0 and 40 mono and the one at 20 stereo.
    constexpr int kTextEvery = 10;
    constexpr int kLooseEvery = 20;
    std::vector<Member> list;
    // The extra slot is for the tree, which is inserted at the front after the loop.
    list.reserve(static_cast<std::size_t>(members) + 1);
    XrcRecordLayout root = Record(1, 0, folder, "");
    for (int i = 0; i < members; ++i) {
        std::string name = "m" + std::to_string(i) + ".dat";
        list.push_back({name, "member " + std::to_string(i)});
        root.children.push_back(Record(32, 0, "Entry " + std::to_string(i), Counted(name)));
        if (i % kTextEvery == 0) {
            root.children.push_back(Record(13, 4, "Text " + std::to_string(i),
                                           InlineText("Inline text number " + std::to_string(i))));
        }
        if (i % kLooseEvery == 0) {
            std::string sound = "s" + std::to_string(i) + ".iss";
            dir.Write(folder + "/xarc/" + sound,
                      i % 40 == 0 ? MonoSoundEntry() : StereoSoundEntry());
            root.children.push_back(Record(29, 0, "Caption " + std::to_string(i),
                                           Counted("Spoken line " + std::to_string(i))));
            root.children.push_back(Record(16, 0, "Sound " + std::to_string(i), Counted(sound)));
        }
    }
    // The tree is serialized only once the loop has added every child record, then placed first in
    // the archive.
    list.insert(list.begin(), {folder + ".xrc", BuildXrc(root)});
    dir.Write(folder + "/" + folder + ".xarc", BuildXarc(list));
}

}  // namespace orvane::testkit
