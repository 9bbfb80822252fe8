// File mode: the member list stays; records add texts, loose files and sub-archives and give
// member sounds their names and captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/archives.h"
#include "testkit/game_session.h"
#include "testkit/resource_tree_games.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using namespace testkit::xrcdata;
using testkit::GameSession;
using testkit::Member;
using testkit::Record;
using testkit::Subtree;
using testkit::WithMemberTags;
using testkit::WriteFolderA;

constexpr bool kFileMode = true;

TEST(FileMode, EveryRecordTypeAddsItsNode) {
    GameSession game(kFileMode);
    std::vector<Member> members = testkit::WriteEveryRecordGame(game);
    game.Expand("A\\A.xarc");
    EXPECT_TRUE(game.Boxes().empty()) << game.Boxes().front();
    EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"),
              WithMemberTags(R"(A\\04\\04.xarc ; Cellar ; CFolder ; OFolder ; \0 ; -
  A\\04\\04.xarc|null ; null ;  ;  ;  ; -
A\\07\\07.xarc ; Attic ; CFolder ;  ;  ; grey
A\\xarc\\ ; xarc ; CFolder ; OFolder ;  ; -
  A\\xarc\\v.sss ; Opening.smk ; Video ;  ;  ; -
  A\\xarc\\loud.iss ; Loud.wav ; Stereo ;  ;  ; -
  A\\xarc\\QUIET.SSN ; Quiet.wav ; Sound ;  ;  ; -
  A\\xarc\\gone.iss ; Gone.wav ; Sound ;  ;  ; grey
  A\\A.xarc|Hush.txt ; Hush.txt ; Sound ;  ;  ; -
  A\\xarc\\b.bbb ; Cut.bik ; Video ;  ;  ; grey
A\\A.xarc|m.dat ; m.dat ; File ;  ; {m.dat} ; -
A\\A.xarc|pic.xmg ; pic.bmp ; Picture ;  ; {pic.xmg} ; -
A\\A.xarc|snd.isn ; Greeting.wav ; Sound ;  ; {snd.isn}Hello there ; -
A\\A.xarc|st.sn ; Duo.wav ; Stereo ;  ; {st.sn} ; -
A\\A.xarc|model.mdl ; model.mdl ; File ;  ; {model.mdl} ; -
A\\A.xarc|skin.tm ; skin.tm ; Skin ;  ; {skin.tm} ; -
  A\\A.xarc|skin.tm|null ; null ;  ;  ;  ; -
A\\A.xarc|file.bin ; file.bin ; File ;  ; {file.bin} ; -
A\\A.xarc|wall.tm ; wall.tm ; Skin ;  ; {wall.tm} ; -
  A\\A.xarc|wall.tm|null ; null ;  ;  ;  ; -
A\\A.xarc|free.txt ; free.txt ; File ;  ; {free.txt} ; -
A\\A.xarc|Story.txt ; Story.txt ; Text ;  ; Once. ; -
)",
                             members));
    EXPECT_EQ(game.host.waits, (std::vector<bool>{true, false, true, false}));
}

// A caption names and annotates the next sound, once; names pass through
// ReplaceForbiddenCharacters.
TEST(FileMode, ACaptionNamesTheNextSound) {
    GameSession game(kFileMode);
    game.Write("A/xarc/loud.iss", testkit::StereoSoundEntry());
    game.Write("A/xarc/quiet.ssn", testkit::MonoSoundEntry());
    std::vector<Member> members = WriteFolderA(
        game,
        {
            Record(29, 0, "Cap: one", Counted("First text")),
            Record(16, 0, "S1", Counted("loud.iss")),
            Record(16, 0, "S2", Counted("quiet.ssn")),  // no caption of its own
            Record(29, 0, "Cap2", Counted("Second")),
            Record(16, 0, "M", Counted("snd.isn")),
            Record(29, 0, "Cap3", Counted("Third")),
            Record(16, 0, "S3", Counted("LOUD.ISS")),  // its node is skipped: the key is taken
            Record(16, 0, "S4", Counted("quiet2.ssn")),
            Record(13, 4, "a/b", InlineText("T")),
            Record(29, 0, "", Counted("Orphan text")),
            Record(16, 0, "S5", Counted("q3.ssn")),
        },
        {{"snd.isn", testkit::MonoSoundEntry()}});
    game.Expand("A\\A.xarc");
    EXPECT_TRUE(game.Boxes().empty());
    EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"),
              WithMemberTags(R"(A\\xarc\\ ; xarc ; CFolder ; OFolder ;  ; -
  A\\xarc\\loud.iss ; Cap- one.wav ; Stereo ;  ; First text ; -
  A\\xarc\\quiet.ssn ; S2.wav ; Sound ;  ;  ; -
  A\\xarc\\quiet2.ssn ; S4.wav ; Sound ;  ;  ; grey
  A\\xarc\\q3.ssn ; S5.wav ; Sound ;  ; Orphan text ; grey
A\\A.xarc|snd.isn ; Cap2.wav ; Sound ;  ; {snd.isn}Second ; -
A\\A.xarc|a-b.txt ; a-b.txt ; Text ;  ; T ; -
)",
                             members));
}

// The root record is not interpreted in file mode either.
TEST(FileMode, TheRootRecordAddsNothing) {
    struct Case {
        std::uint8_t type, subtype;
        std::string data;
    };
    const std::vector<Case> cases = {
        {29, 0, Counted("root caption")}, {13, 4, InlineText("root text")},
        {16, 0, Counted("root.iss")},     {3, 0, SubArchive()},
        {34, 0, Counted("root.bbb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameSession game(kFileMode);
        game.Write("A/xarc/quiet.ssn", testkit::MonoSoundEntry());
        testkit::XrcRecordLayout root =
            Record(c.type, c.subtype, "Root", c.data, {Record(16, 0, "S", Counted("quiet.ssn"))});
        std::vector<Member> members = {{"A.xrc", testkit::BuildXrc(root)}};
        game.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "A"}}));
        game.Write("A/A.xarc", testkit::BuildXarc(members));
        game.OpenGame();
        game.Expand("A\\A.xarc");
        EXPECT_TRUE(game.Boxes().empty());
        EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"), R"(A\\xarc\\ ; xarc ; CFolder ; OFolder ;  ; -
  A\\xarc\\quiet.ssn ; S.wav ; Sound ;  ;  ; -
)");
    }
}

// Text keys that are taken step their name by the renaming rule (its own test is in
// text_names_test.cpp); in file mode the shown name follows. Sounds named after a record or
// a caption draw their names from the same keys, and a member takes its key in any letter case.
TEST(FileMode, ClashingTextKeysStepTheNameAndItsCaption) {
    GameSession game(kFileMode);
    std::vector<Member> members = WriteFolderA(
        game,
        {
            Record(13, 4, "Intro", InlineText("one")),
            Record(13, 4, "Intro", InlineText("two")),
            Record(16, 0, "Intro", Counted("")),
            Record(29, 0, "Line1", Counted("caption")),
            Record(16, 0, "ignored", Counted("ends in a dot.")),  // no file: the caption names it
            Record(16, 0, "Line1", Counted(".")),
        },
        {{"line1.TXT", "a member of that name"}});
    game.Expand("A\\A.xarc");
    EXPECT_TRUE(game.Boxes().empty());
    EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"),
              WithMemberTags(R"(A\\xarc\\ ; xarc ; CFolder ; OFolder ;  ; -
  A\\A.xarc|Intro3.txt ; Intro3.txt ; Sound ;  ;  ; -
  A\\A.xarc|Line12.txt ; Line12.txt ; Sound ;  ; caption ; -
  A\\A.xarc|Line13.txt ; Line13.txt ; Sound ;  ;  ; -
A\\A.xarc|line1.TXT ; line1.TXT ; File ;  ; {line1.TXT} ; -
A\\A.xarc|Intro.txt ; Intro.txt ; Text ;  ; one ; -
A\\A.xarc|Intro2.txt ; Intro2.txt ; Text ;  ; two ; -
)",
                             members));
}

// Any other taken key skips that record; a sub-archive whose first data word is not 0 adds
// nothing; the loose-file folder goes when nothing went into it.
TEST(FileMode, OtherClashesAndUninterpretedRecordsAddNothing) {
    GameSession game(kFileMode);
    game.Write("A/xarc/loud.iss", testkit::StereoSoundEntry());
    game.Write("A/xarc/v.sss", "video");
    testkit::XrcRecordLayout c1 = Record(3, 0, "C1", SubArchive()),
                             c2 = Record(3, 0, "C2", SubArchive());
    testkit::XrcRecordLayout c3 = Record(3, 0, "C3", SubArchive(1));
    c1.index = c2.index = 4;
    c3.index = 5;
    WriteFolderA(game,
                 {c1, c2, c3, Record(16, 0, "S1", Counted("loud.iss")),
                  Record(16, 0, "S2", Counted("LOUD.ISS")), Record(11, 3, "V1", AtEight("v.sss")),
                  Record(34, 0, "V2", Counted("v.SSS"))});
    game.Expand("A\\A.xarc");
    EXPECT_TRUE(game.Boxes().empty());
    EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"), R"(A\\04\\04.xarc ; C1 ; CFolder ;  ;  ; grey
A\\xarc\\ ; xarc ; CFolder ; OFolder ;  ; -
  A\\xarc\\loud.iss ; S1.wav ; Stereo ;  ;  ; -
  A\\xarc\\v.sss ; V1.smk ; Video ;  ;  ; -
)");

    GameSession quiet(kFileMode);
    WriteFolderA(
        quiet, {Record(29, 0, "Cap", Counted("c")), Record(42, 0, "Raw", "r"),
                Record(13, 4, "Text", InlineText("t")), Record(11, 2, "M", Model("a", "b", "c"))});
    quiet.Expand("A\\A.xarc");
    EXPECT_TRUE(quiet.Boxes().empty());
    EXPECT_EQ(Subtree(quiet.tree, "A\\A.xarc"),
              "A\\\\A.xarc|Text.txt ; Text.txt ; Text ;  ; t ; -\n");
}

// A loose-file folder of the same key elsewhere in the tree serves instead of a new one.
TEST(FileMode, AnExistingLooseFileFolderServesInstead) {
    GameSession game(kFileMode);
    game.Write("A/xarc/loud.iss", testkit::StereoSoundEntry());
    WriteFolderA(game, {Record(16, 0, "S", Counted("loud.iss"))});
    Node* other = game.tree.Add(&game.tree.Item("x.xarc"), Relation::Child, "a\\XARC\\", "other");
    game.Expand("A\\A.xarc");
    EXPECT_TRUE(game.Boxes().empty());
    EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"), "");
    ASSERT_EQ(other->children(), 1);
    EXPECT_EQ(other->child()->key(), "A\\xarc\\loud.iss");
}

// Only sound records move the progress bar: 100 x q / size, q just after the sound's name.
TEST(FileMode, TheProgressBarFollowsTheSoundRecords) {
    GameSession game(kFileMode);
    // The root takes 20 bytes, "a" 17, the two sounds 22 and 17.
    WriteFolderA(game, {Record(42, 0, "a", "xy"), Record(16, 0, "s", Counted("x.wav")),
                        Record(16, 0, "t", Counted(""))});
    game.Expand("A\\A.xarc");
    const double size = 76;
    std::vector<double> load(game.host.progress.begin() + 1, game.host.progress.end());
    EXPECT_EQ(load, (std::vector<double>{100 * 55 / size, 100 * 72 / size}));
}

}  // namespace
}  // namespace orvane
