// Malformed resource trees stop the load with an error report under the loader's name; the
// nodes added so far stay, the resource tree's member stays, and the busy state ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/xrc_loaders.h"
#include "testkit/archives.h"
#include "testkit/bytes.h"
#include "testkit/game_session.h"
#include "testkit/resource_tree_games.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using namespace testkit::xrcdata;
using testkit::BuildXrc;
using testkit::Bytes;
using testkit::GameSession;
using testkit::Member;
using testkit::Record;
using testkit::XrcRecordLayout;

// One record with every field given, so that any of them can be wrong.
std::string RawRecord(std::uint8_t type, std::int16_t nameLength, const std::string& name,
                      std::int32_t dataLength, const std::string& data, std::int32_t children) {
    // Writes the fields in order with no padding: six header bytes (the type, a zero byte, a zero
    // 16-bit field, the name length), the name, the 32-bit data length, the data, then the 32-bit
    // child count. The lengths are written as given and need not match the name and data, which is
    // how the malformed cases below are built.
    return Bytes()
        .U8(type)
        .U8(0)
        .I16(0)
        .I16(nameLength)
        .Raw(name)
        .I32(dataLength)
        .Raw(data)
        .I32(children);
}

// "A root" has six characters, hence its name length of 6. The children count is how many records
// the root claims directly below it: Root(3) followed by kBefore, a bad record and kAfter claims
// all three.
std::string Root(std::int32_t children) {
    return RawRecord(1, 6, "A root", 0, "", children);
}
// Each case puts its bad record between these two. A node for Before.txt shows what was added
// before the stop, and a missing After.txt shows that nothing after it was added.
const std::string kBefore = BuildXrc(Record(13, 4, "Before", InlineText("b")));
const std::string kAfter = BuildXrc(Record(13, 4, "After", InlineText("a")));

// ScriptOnly cases are skipped in the file-mode pass of the loop below.
enum class Modes { Both, ScriptOnly };

struct Case {
    std::string name;
    std::string xrc;
    // Extra archive members, placed after A.xrc.
    std::vector<Member> moreMembers;
    Modes modes;
    // The error number that the message text must end with, in parentheses.
    int number;
    std::vector<std::string> kept;  // keys below A\A.xarc| that the load leaves
};

// For example, 1001 gives "(1001)".
std::string EndsWithNumber(int number) {
    return "(" + std::to_string(number) + ")";
}

void ExpectStoppedLoad(GameSession& game, const Case& c, bool fileMode) {
    const std::string operation = fileMode ? "ReadXrc" : "OpenXrc";
    // ASSERT returns from this helper when there is not exactly one box, so the checks below don't
    // run on a missing message.
    ASSERT_EQ(game.Boxes().size(), 1u);
    const MessageRequest& box = game.services.messages[0];
    EXPECT_EQ(box.title, "Error: " + operation);
    EXPECT_EQ(box.icon, MessageIcon::Critical);
    std::string suffix = EndsWithNumber(c.number);
    // The size test comes first so that substr's start stays inside the text; the text must also
    // be longer than the suffix.
    EXPECT_TRUE(box.text.size() > suffix.size() &&
                box.text.substr(box.text.size() - suffix.size()) == suffix)
        << box.text;
    for (const std::string& key : c.kept) {
        EXPECT_NE(game.tree.Find("A\\A.xarc|" + key), nullptr) << key;
    }
    // The resource tree's own member node stays after a stopped load.
    EXPECT_NE(game.tree.Find("A\\A.xarc|A.xrc"), nullptr);
    EXPECT_EQ(game.tree.Find("A\\A.xarc|After.txt"), nullptr);
    EXPECT_FALSE(game.host.busy);
    // Each true entry in waits must be matched by a false one, so equal counts show the wait state
    // was ended as often as it was begun.
    EXPECT_EQ(std::count(game.host.waits.begin(), game.host.waits.end(), true),
              std::count(game.host.waits.begin(), game.host.waits.end(), false));
}

TEST(ResourceTreeErrors, StopTheLoadKeepingWhatWasAdded) {
    // A 600-byte member placed after A.xrc. The same oversized record is run with it ("past the
    // member's end") and without it ("past the end of the file").
    const std::vector<Member> padding = {{"pad.bin", std::string(600, '\x07')}};
    // The cut keeps only three bytes of kAfter: size - kAfter.size() + 3. The member then ends
    // inside that record's header.
    const std::string fullAfter = Root(3) + kBefore + BuildXrc(Record(42, 0, "x", "")) + kAfter;
    const std::vector<Case> cases = {
        {"record naming an absent member",
         BuildXrc(Record(
             1, 0, "A root", "",
             {Record(13, 4, "Before", InlineText("b")), Record(16, 0, "Gone", Counted("gone.isn")),
              Record(13, 4, "After", InlineText("a"))})),
         {},
         Modes::Both,
         35601,
         {"Before.txt"}},
        {"negative name length",
         Root(3) + kBefore + RawRecord(42, -1, "", 0, "", 0) + kAfter,
         {},
         Modes::Both,
         1001,
         {"Before.txt"}},
        {"negative data length",
         Root(3) + kBefore + RawRecord(42, 3, "Bad", -5, "", 0) + kAfter,
         {},
         Modes::Both,
         1001,
         {"Before.txt"}},
        {"negative string length",
         Root(3) + kBefore + BuildXrc(Record(29, 0, "Bad", Bytes().I16(-3).Zeros(2))) + kAfter,
         {},
         Modes::Both,
         1001,
         {"Before.txt"}},
        {"string past the end of the file",
         Root(3) + kBefore + BuildXrc(Record(29, 0, "Bad", Bytes().I16(30000).Raw("abc"))) + kAfter,
         {},
         Modes::Both,
         1001,
         {"Before.txt"}},
        {"record past the member's end",
         Root(2) + kBefore + RawRecord(42, 3, "Bad", 500, "", 0),
         padding,
         Modes::Both,
         1001,
         {"Before.txt"}},
        {"record past the end of the file",
         Root(2) + kBefore + RawRecord(42, 3, "Bad", 500, "", 0),
         {},
         Modes::Both,
         1001,
         {"Before.txt"}},
        {"member ending inside a record",
         fullAfter.substr(0, fullAfter.size() - kAfter.size() + 3),
         padding,
         Modes::Both,
         1001,
         {"Before.txt"}},
        {"empty resource tree", "", padding, Modes::Both, 1001, {}},
        {"sound header without its channel field",
         BuildXrc(Record(
             1, 0, "A root", "",
             {Record(13, 4, "Before", InlineText("b")), Record(16, 0, "Odd", Counted("odd.isn")),
              Record(13, 4, "After", InlineText("a"))})),
         {{"odd.isn", "Sound"}},
         Modes::Both,
         1001,
         {"Before.txt"}},
        {"negative child count",
         Root(3) + kBefore + RawRecord(42, 3, "Bad", 0, "", -5) + kAfter,
         {},
         Modes::ScriptOnly,
         1001,
         {"Before.txt", "xrc#3"}},
        {"child count at the 32-bit limit",
         Root(3) + kBefore + RawRecord(42, 3, "Bad", 0, "", INT32_MIN) + kAfter,
         {},
         Modes::ScriptOnly,
         1001,
         {"Before.txt", "xrc#3"}},
        {"records after the root's subtree",
         Root(1) + kBefore + kAfter,
         {},
         Modes::ScriptOnly,
         1001,
         {"Before.txt"}},
        {"record naming its own resource tree",
         BuildXrc(Record(
             1, 0, "A root", "",
             {Record(13, 4, "Before", InlineText("b")), Record(32, 0, "Self", Counted("A.xrc")),
              Record(13, 4, "After", InlineText("a"))})),
         {},
         Modes::ScriptOnly,
         1001,
         {"Before.txt", "xrc#3"}},
        {"record taking over its own ancestor",
         BuildXrc(Record(
             1, 0, "A root", "",
             {Record(13, 4, "Before", InlineText("b")),
              Record(32, 0, "Holder", Counted("m.dat"), {Record(11, 4, "Thief", AtEight("m.dat"))}),
              Record(13, 4, "After", InlineText("a"))})),
         {{"m.dat", "m"}},
         Modes::ScriptOnly,
         1001,
         {"Before.txt", "m.dat", "xrc#4"}},
    };
    // File mode runs first. Each case gets a fresh GameSession, so no state carries over between
    // runs.
    for (bool fileMode : {true, false}) {
        for (const Case& c : cases) {
            if (fileMode && c.modes == Modes::ScriptOnly) continue;
            SCOPED_TRACE(c.name + (fileMode ? " (file mode)" : " (script mode)"));
            GameSession game(fileMode);
            std::vector<Member> members = c.moreMembers;
            // A.xrc is inserted at the front, making it the archive's first member ahead of any
            // moreMembers.
            members.insert(members.begin(), {"A.xrc", c.xrc});
            // The root archive names one folder "A", whose archive is written on the next line.
            game.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "A"}}));
            game.Write("A/A.xarc", testkit::BuildXarc(members));
            game.OpenGame();
            // Expanding the folder starts the load whose stopped state is then checked.
            game.Expand("A\\A.xarc");
            ExpectStoppedLoad(game, c, fileMode);
        }
    }
}

// A record that names an absent member leaves a plain record node before the load stops.
TEST(ResourceTreeErrors, AnAbsentMemberLeavesAPlainRecordInScriptMode) {
    GameSession game(/*fileMode=*/false);
    testkit::WriteFolderA(game, {Record(13, 4, "Before", InlineText("b")),
                                 Record(38, 0, "Walls", Counted("walls.tm"))});
    game.Expand("A\\A.xarc");
    // The absent member still produces exactly one message box.
    EXPECT_EQ(game.Boxes().size(), 1u);
    EXPECT_EQ(testkit::NodeLine(game.tree.Item("A\\A.xarc|xrc#3")),
              "A\\\\A.xarc|xrc#3 ; Walls ; System ;  ;  ; -");
    EXPECT_EQ(game.tree.Item("A\\A.xarc|xrc#3").children(), 0);
}

// Script mode rebuilds 15 levels below the root; a 16th stops the load. File mode does not look
// at the nesting.
TEST(ResourceTreeErrors, NestingDeeperThan15LevelsStopsScriptMode) {
    // Builds L1 holding L2 holding … down to Ldepth, each a text record with one child. Depth 20
    // gives twenty nested levels below the root.
    auto chain = [](int depth) {
        XrcRecordLayout deepest = Record(13, 4, "L" + std::to_string(depth), InlineText("t"));
        for (int level = depth - 1; level >= 1; --level) {
            deepest = Record(13, 4, "L" + std::to_string(level), InlineText("t"), {deepest});
        }
        return deepest;
    };
    // Counts steps up to the folder node, so a direct child of "A\\A.xarc" has depth 1.
    auto depthOf = [](const Node* node) {
        int depth = 0;
        for (; node->parent()->key() != "A\\A.xarc"; node = node->parent()) ++depth;
        return depth + 1;
    };
    for (bool fileMode : {true, false}) {
        for (int depth : {15, 16, 20}) {
            SCOPED_TRACE(std::to_string(depth) + (fileMode ? " (file mode)" : " (script mode)"));
            GameSession game(fileMode);
            testkit::WriteFolderA(game, {chain(depth)});
            game.Expand("A\\A.xarc");
            // Only script mode past 15 levels stops. Depths 16 and 20 both stop, and 15 does not.
            bool stops = !fileMode && depth > 15;
            EXPECT_EQ(game.Boxes().size(), stops ? 1u : 0u);
            int reached = stops ? 15 : depth;
            const Node* deepest = game.tree.Find("A\\A.xarc|L" + std::to_string(reached) + ".txt");
            ASSERT_NE(deepest, nullptr);
            // File mode places every record directly under the folder, so each depth is 1.
            EXPECT_EQ(depthOf(deepest), fileMode ? 1 : reached);
            EXPECT_EQ(game.tree.Find("A\\A.xarc|L" + std::to_string(reached + 1) + ".txt"),
                      nullptr);
            EXPECT_FALSE(game.host.busy);
        }
    }
}

// When the resource tree's archive cannot be located, the load stops with "File not found"
// before it adds anything.
TEST(ResourceTreeErrors, AnArchiveThatCannotBeLocatedIsFileNotFound) {
    for (bool fileMode : {true, false}) {
        GameSession game(fileMode);
        // The nodes are added by hand and no archive file is written, so the loader can't locate
        // "Gone\\Gone.xarc".
        Node* folder = game.tree.Add(nullptr, Relation::Child, "Gone\\Gone.xarc", "Gone");
        Node* xrc = game.tree.Add(folder, Relation::Child, "Gone\\Gone.xarc|Gone.xrc", "Gone.xrc");
        // The s literal keeps the embedded NUL in the tag string.
        game.tree.SetTag(xrc, "12 40\0"s);
        if (fileMode) {
            LoadFileModeRecords(game.browser, xrc);
        } else {
            LoadScriptModeTree(game.browser, xrc);
        }
        std::string operation = fileMode ? "ReadXrc" : "OpenXrc";
        EXPECT_EQ(game.Boxes(), (std::vector<std::string>{"Error: " + operation +
                                                          ": File not found: " + game.dir.path() +
                                                          "Gone/Gone.xarc (53)"}));
        // The folder still holds only the hand-made xrc node, showing that nothing was added
        // before the stop.
        EXPECT_EQ(folder->children(), 1);
        // Exactly one begin and one end of the wait state, even though the load failed.
        EXPECT_EQ(game.host.waits, (std::vector<bool>{true, false}));
    }
}

}  // namespace
}  // namespace orvane
