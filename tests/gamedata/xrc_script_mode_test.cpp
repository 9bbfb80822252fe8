// Script mode: a resource tree's records become the folder's nodes and take over the members
// they name.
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

constexpr bool kScriptMode = false;

TEST(ScriptMode, EveryRecordTypeBecomesItsNode) {
    GameSession game(kScriptMode);
    std::vector<Member> members = testkit::WriteEveryRecordGame(game);
    game.Expand("A\\A.xarc");
    EXPECT_TRUE(game.Boxes().empty()) << game.Boxes().front();
    EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"),
              WithMemberTags(R"(A\\A.xarc|free.txt ; free.txt ; File ;  ; {free.txt} ; -
A\\04\\04.xarc ; Cellar ; CFolder ; OFolder ; \0 ; -
  A\\04\\04.xarc|null ; null ;  ;  ;  ; -
A\\07\\07.xarc ; Attic ; CFolder ;  ;  ; grey
A\\A.xarc|xrc#4 ; Knight ; System ;  ;  ; -
  A\\A.xarc|model.mdl ; model.mdl ; File ;  ; {model.mdl} ; -
  A\\A.xarc|skin.tm ; skin.tm ; Skin ;  ; {skin.tm} ; -
    A\\A.xarc|xrc#4|null ; null ;  ;  ;  ; -
A\\xarc\\v.sss ; Opening ; Video ;  ;  ; -
A\\A.xarc|m.dat ; Prop ; File ;  ; {m.dat} ; -
A\\A.xarc|xrc#7 ; Odd11 ; System ;  ;  ; -
A\\A.xarc|pic.xmg ; Title ; Picture ;  ; {pic.xmg} ; -
A\\A.xarc|Story.txt ; Story ; Text ;  ; Once. ; -
A\\A.xarc|xrc#10 ; Odd13 ; System ;  ;  ; -
A\\xarc\\loud.iss ; Loud ; Stereo ;  ;  ; -
A\\xarc\\QUIET.SSN ; Quiet ; Sound ;  ;  ; -
A\\xarc\\gone.iss ; Gone ; Sound ;  ;  ; grey
A\\A.xarc|xrc#14.txt ; Greeting ; Text ;  ; Hello there ; -
A\\A.xarc|snd.isn ; Mono ; Sound ;  ; {snd.isn} ; -
A\\A.xarc|st.sn ; Duo ; Stereo ;  ; {st.sn} ; -
A\\A.xarc|xrc#17 ; Hush ; System ;  ;  ; -
A\\A.xarc|xrc#18 ; Wav ; System ;  ;  ; -
A\\A.xarc|file.bin ; Data ; File ;  ; {file.bin} ; -
A\\xarc\\b.bbb ; Cut ; Video ;  ;  ; -
A\\A.xarc|wall.tm ; Walls ; Skin ;  ; {wall.tm} ; -
  A\\A.xarc|wall.tm|null ; null ;  ;  ;  ; -
A\\A.xarc|xrc#22 ; Raw ; System ;  ; \x01\0\xFFz ; -
)",
                             members));
    EXPECT_EQ(game.host.waits, (std::vector<bool>{true, false, true, false}));
}

// Records follow the child counts: #2, #3 with #4 and #5 below it, #6; then a climb of two
// levels at once.
TEST(ScriptMode, RecordsNestAsTheirChildCountsSay) {
    auto raw = [](const std::string& name, std::vector<testkit::XrcRecordLayout> children = {}) {
        return Record(42, 0, name, "", std::move(children));
    };
    GameSession game(kScriptMode);
    WriteFolderA(game, {raw("one"), raw("two", {raw("three"), raw("four")}), raw("five"),
                        raw("six", {raw("seven", {raw("eight")})}), raw("nine")});
    game.Expand("A\\A.xarc");
    EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"), R"(A\\A.xarc|xrc#2 ; one ; System ;  ;  ; -
A\\A.xarc|xrc#3 ; two ; System ;  ;  ; -
  A\\A.xarc|xrc#4 ; three ; System ;  ;  ; -
  A\\A.xarc|xrc#5 ; four ; System ;  ;  ; -
A\\A.xarc|xrc#6 ; five ; System ;  ;  ; -
A\\A.xarc|xrc#7 ; six ; System ;  ;  ; -
  A\\A.xarc|xrc#8 ; seven ; System ;  ;  ; -
    A\\A.xarc|xrc#9 ; eight ; System ;  ;  ; -
A\\A.xarc|xrc#10 ; nine ; System ;  ;  ; -
)");
    EXPECT_TRUE(game.Boxes().empty());
}

// The root record is not interpreted: the folder stands for it, whatever its type.
TEST(ScriptMode, TheRootRecordAddsNothing) {
    for (std::uint8_t type : {13, 29, 32, 3}) {
        SCOPED_TRACE(static_cast<int>(type));
        GameSession game(kScriptMode);
        testkit::XrcRecordLayout root =
            Record(type, 4, "Root", Counted("a.txt"), {Record(42, 0, "child", "")});
        const std::vector<Member> members = {{"A.xrc", testkit::BuildXrc(root)}, {"a.txt", "a"}};
        game.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "A"}}));
        game.Write("A/A.xarc", testkit::BuildXarc(members));
        game.OpenGame();
        game.Expand("A\\A.xarc");
        EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"),
                  WithMemberTags(R"(A\\A.xarc|a.txt ; a.txt ; File ;  ; {a.txt} ; -
A\\A.xarc|xrc#2 ; child ; System ;  ;  ; -
)",
                                 members));
        EXPECT_TRUE(game.Boxes().empty());
    }
}

// A root whose child count is 0 yields no nodes; the resource tree's own member goes.
TEST(ScriptMode, AnEmptyResourceTreeOnlyRemovesItsMember) {
    GameSession game(kScriptMode);
    std::vector<Member> members = WriteFolderA(game, {}, {{"a.txt", "a"}});
    game.Expand("A\\A.xarc");
    EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"),
              WithMemberTags("A\\\\A.xarc|a.txt ; a.txt ; File ;  ; {a.txt} ; -\n", members));
    EXPECT_TRUE(game.Boxes().empty());
}

// A text key taken by an earlier record or by a member, in any letter case, steps the record's
// name by the renaming rule (its own test is in text_names_test.cpp): the key keeps the
// record's spelling, and the node shows the record's name and holds its text. An empty name is a
// name like any other.
TEST(ScriptMode, ClashingTextKeysStepTheNameAndKeepTheText) {
    const std::vector<std::string> names = {"Intro", "Intro", "Take", "TAKE", "Clash", "", ""};
    const std::vector<std::string> keys = {"Intro", "Intro2", "Take", "TAKE2", "Clash2", "", "2"};
    std::vector<testkit::XrcRecordLayout> records;
    for (const std::string& name : names) {
        records.push_back(Record(13, 4, name, InlineText("text of " + name)));
    }
    GameSession game(kScriptMode);
    WriteFolderA(game, records, {{"Clash.TXT", "member"}});
    game.Expand("A\\A.xarc");
    EXPECT_TRUE(game.Boxes().empty());
    const Node* node = game.tree.Item("A\\A.xarc|Clash.TXT").next();
    for (std::size_t i = 0; i < keys.size(); ++i, node = node->next()) {
        SCOPED_TRACE(keys[i]);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->key(), "A\\A.xarc|" + keys[i] + ".txt");
        EXPECT_EQ(node->text(), names[i]);
        EXPECT_EQ(node->image(), "Text");
        EXPECT_EQ(node->tag(), "text of " + names[i]);
    }
    EXPECT_EQ(node, nullptr);
}

// Any other taken key skips only the step that sets it: the record keeps its "|xrc#" key and
// its other changes still apply, except that a loose sound stays a plain record.
TEST(ScriptMode, OtherClashingKeysSkipOnlyThatStep) {
    struct Case {
        std::string name;
        std::vector<testkit::XrcRecordLayout> records;
        std::string expected;  // the nodes after the member "xrc#3.txt"
    };
    const std::vector<Case> cases = {
        {"loose sound named twice",
         {Record(16, 0, "S1", Counted("loud.iss")), Record(16, 0, "S2", Counted("LOUD.iss"))},
         R"(A\\xarc\\loud.iss ; S1 ; Stereo ;  ;  ; -
A\\A.xarc|xrc#3 ; S2 ; System ;  ;  ; -
)"},
        {"loose video named twice",
         {Record(34, 0, "V1", Counted("v.bbb")), Record(11, 3, "V2", AtEight("v.bbb"))},
         R"(A\\xarc\\v.bbb ; V1 ; Video ;  ;  ; -
A\\A.xarc|xrc#3 ; V2 ; Video ;  ;  ; -
)"},
        {"caption whose text key is a member",
         {Record(42, 0, "first", ""), Record(29, 0, "Caption", Counted("words"))},
         R"(A\\A.xarc|xrc#2 ; first ; System ;  ;  ; -
A\\A.xarc|xrc#3 ; Caption ; Text ;  ; words ; -
)"},
        {"sub-archive named twice",
         {Record(3, 0, "Cellar", SubArchive()), Record(3, 0, "Again", SubArchive())},
         R"(A\\00\\00.xarc ; Cellar ; CFolder ;  ;  ; grey
A\\A.xarc|xrc#3 ; Again ; System ;  ;  ; -
)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession game(kScriptMode);
        game.Write("A/xarc/loud.iss", testkit::StereoSoundEntry());
        WriteFolderA(game, c.records, {{"xrc#3.txt", "a member of that name"}});
        game.Expand("A\\A.xarc");
        EXPECT_TRUE(game.Boxes().empty());
        std::string subtree = Subtree(game.tree, "A\\A.xarc");
        std::string first = subtree.substr(0, subtree.find('\n') + 1);
        EXPECT_EQ(first.substr(0, first.find(" ; ")), "A\\\\A.xarc|xrc#3.txt");
        EXPECT_EQ(subtree.substr(first.size()), c.expected);
    }
}

// A later record that takes over a member already taken by an earlier record (not one of its
// ancestors) removes the earlier node with its children.
TEST(ScriptMode, ALaterTakeOverRemovesTheEarlierNodeWithItsChildren) {
    GameSession game(kScriptMode);
    std::vector<Member> members =
        WriteFolderA(game,
                     {Record(32, 0, "First", Counted("m.dat"), {Record(42, 0, "inside", "x")}),
                      Record(42, 0, "between", ""), Record(11, 4, "Second", AtEight("m.dat"))},
                     {{"m.dat", "data"}});
    game.Expand("A\\A.xarc");
    EXPECT_TRUE(game.Boxes().empty());
    EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"),
              WithMemberTags(R"(A\\A.xarc|xrc#4 ; between ; System ;  ;  ; -
A\\A.xarc|m.dat ; Second ; File ;  ; {m.dat} ; -
)",
                             members));
}

// The progress bar follows the position of the next record: 100 x (p + 1) / size.
TEST(ScriptMode, TheProgressBarFollowsTheReadPosition) {
    GameSession game(kScriptMode);
    // Records of 14 + name + data bytes: the root (6 + 0), then 14 + 1 + 2 each.
    WriteFolderA(game,
                 {Record(42, 0, "a", "xy"), Record(42, 0, "b", "xy"), Record(42, 0, "c", "xy")});
    game.Expand("A\\A.xarc");
    const double size = 20 + 3 * 17;
    EXPECT_EQ(game.host.progress.size(), 3u + 1u);  // OpenGame's one folder, then three records
    std::vector<double> load(game.host.progress.begin() + 1, game.host.progress.end());
    EXPECT_EQ(load, (std::vector<double>{100 * 21 / size, 100 * 38 / size, 100 * 55 / size}));
}

}  // namespace
}  // namespace orvane
