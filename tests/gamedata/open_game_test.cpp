// Opening the game: the top of the tree from the root archive, and its failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/archives.h"
#include "testkit/bytes.h"
#include "testkit/game_session.h"

namespace orvane {
namespace {

using testkit::BuildRootArchive;
using testkit::FolderLayout;
using testkit::GameSession;

// Joins the line for the root node and the lines of its subtree, so that one string comparison
// checks the whole top of the tree.
std::string Top(const GameSession& game) {
    return testkit::NodeLine(game.tree.Item("x.xarc")) + "\n" +
           testkit::Subtree(game.tree, "x.xarc");
}

// Reads four bytes as a little-endian value: the loop starts at the highest byte and shifts it up,
// so the byte at `at` ends lowest. For example, 02 00 00 00 gives 2. The cast to unsigned char
// keeps bytes of 0x80 and above from spreading sign bits. The caller must leave four bytes from
// `at`.
std::int32_t I32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int32_t>(v);
}

// The test kit's root archive is read at fixed offsets: the count at byte 44, the folder
// records from byte 48, each 6 header bytes, the name and 8 bytes more.
TEST(RootArchive, TestKitPutsTheCountAtByte44AndTheRecordsAfterIt) {
    // The first record starts at 48, its name "Intro" at 54 to 58 and its 8 bytes at 59 to 66. The
    // second record therefore starts at 48 + 6 + 5 + 8 = 67, and the total size is 67 + 6 + 4 + 8
    // = 85.
    std::string bytes = BuildRootArchive({{1, 0, "Intro"}, {2, 0x1A, "Roof"}});
    EXPECT_EQ(I32At(bytes, 4), 1);   // one member
    EXPECT_EQ(I32At(bytes, 8), 26);  // data offset: 12 + "x.xrc" NUL + two fields
    EXPECT_EQ(bytes.substr(12, 6), std::string("x.xrc\0", 6));
    EXPECT_EQ(I32At(bytes, 44), 2);  // the folder count
    EXPECT_EQ(bytes[49], 1);         // kind of the first record
    // The name length is two bytes, little-endian.
    EXPECT_EQ(bytes.substr(52, 2), std::string("\x05\x00", 2));
    EXPECT_EQ(bytes.substr(54, 5), "Intro");
    EXPECT_EQ(bytes.substr(59, 8), std::string(8, '\0'));
    EXPECT_EQ(bytes[67 + 1], 2);  // kind of the second record
    EXPECT_EQ(bytes.substr(67 + 2, 2), std::string("\x1A\x00", 2));
    EXPECT_EQ(bytes.substr(67 + 6, 4), "Roof");
    EXPECT_EQ(bytes.size(), 67u + 6 + 4 + 8);
}

TEST(OpenGame, BuildsTheRootTheStaticFolderAndOneFolderPerRecord) {
    GameSession game;
    // Kind 1 names a folder by its text. Kind 2 names it by its number in upper-case hex of at
    // least two digits: 5 gives "05", 10 gives "0A", 26 gives "1A", 255 gives "FF" and 0x123 gives
    // "123".
    game.Write("x.xarc", BuildRootArchive({
                             {1, 0, "Intro"},
                             {2, 5, "Five"},
                             {2, 10, "Ten"},
                             {2, 26, "Roof"},
                             {2, 255, "Last"},
                             {1, 0, "Lost"},
                             {2, 0x123, "Big"},
                         }));
    // Some paths are written in other letter cases ("0a/0A.XARC", "1a"), yet their folders still
    // get the open icon and a null child. "Lost" and "123" have no archive, so they show grey with
    // no child.
    for (const char* path : {"Static/Static.xarc", "Intro/Intro.xarc", "05/05.xarc", "0a/0A.XARC",
                             "1A/1a.xarc", "ff/ff.xarc"}) {
        game.Write(path, "archive");
    }
    game.OpenGame();

    EXPECT_EQ(Top(game), R"(x.xarc ; Orvane ; #1 ;  ; 1 ; expanded
Static\\Static.xarc ; Static ; CFolder ; OFolder ; \0 ; -
  Static\\Static.xarc|null ; null ;  ;  ;  ; -
Intro\\Intro.xarc ; Intro ; CFolder ; OFolder ; \0 ; -
  Intro\\Intro.xarc|null ; null ;  ;  ;  ; -
05\\05.xarc ; Five ; CFolder ; OFolder ; \0 ; -
  05\\05.xarc|null ; null ;  ;  ;  ; -
0A\\0A.xarc ; Ten ; CFolder ; OFolder ; \0 ; -
  0A\\0A.xarc|null ; null ;  ;  ;  ; -
1A\\1A.xarc ; Roof ; CFolder ; OFolder ; \0 ; -
  1A\\1A.xarc|null ; null ;  ;  ;  ; -
FF\\FF.xarc ; Last ; CFolder ; OFolder ; \0 ; -
  FF\\FF.xarc|null ; null ;  ;  ;  ; -
Lost\\Lost.xarc ; Lost ; CFolder ;  ;  ; grey
123\\123.xarc ; Big ; CFolder ;  ;  ; grey
)");
    EXPECT_TRUE(game.Boxes().empty());
    // The wait cursor goes on once and off once.
    EXPECT_EQ(game.host.waits, (std::vector<bool>{true, false}));
    EXPECT_TRUE(game.host.treeVisible);
    EXPECT_EQ(game.host.paneReleases, 1);
    EXPECT_EQ(game.host.closes, 0);
    // There is one progress step per record, the last one at exactly 100.
    ASSERT_EQ(game.host.progress.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(game.host.progress[i], (i + 1) * 100.0 / 7);
}

TEST(OpenGame, WithoutFolderRecordsOrStaticArchiveShowsAGreyStatic) {
    GameSession game;
    // With no records and no Static archive, the root keeps only a grey Static folder.
    game.Write("x.xarc", BuildRootArchive({}));
    game.OpenGame();
    EXPECT_EQ(Top(game), R"(x.xarc ; Orvane ; #1 ;  ; 1 ; expanded
Static\\Static.xarc ; Static ; CFolder ;  ;  ; grey
)");
    EXPECT_TRUE(game.Boxes().empty());
    EXPECT_FALSE(game.host.busy);
}

// More than 327 folder records load, and their progress steps stay exact: a record number
// times 100 passes 32,767 there, which a 16-bit product could not hold.
TEST(OpenGame, ReadsMoreThan327FolderRecords) {
    std::vector<FolderLayout> folders;
    // The 400 named folders plus Static make 401 children below the root.
    for (int i = 0; i < 400; ++i) folders.push_back({1, 0, "F" + std::to_string(i)});
    GameSession game;
    game.Write("x.xarc", BuildRootArchive(folders));
    game.OpenGame();
    const Node& root = game.tree.Item("x.xarc");
    EXPECT_EQ(root.children(), 401);
    EXPECT_EQ(root.child()->lastSibling()->key(), "F399\\F399.xarc");
    EXPECT_TRUE(game.Boxes().empty());
    ASSERT_EQ(game.host.progress.size(), 400u);
    // Step 327 is record 328, and 328 × 100 = 32,800 is above 32,767.
    EXPECT_DOUBLE_EQ(game.host.progress[327], 328 * 100.0 / 400);
    EXPECT_DOUBLE_EQ(game.host.progress.back(), 100.0);
}

TEST(OpenGame, AFolderRecordOfAnotherKindStopsWithBadRootArchiveAndKeepsTheTreeHidden) {
    GameSession game;
    // The kind-3 record ends the read: "A" stays, while "B" and "C" are never added.
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}, {3, 0, "B"}, {1, 0, "C"}}));
    game.OpenGame();
    EXPECT_EQ(game.Boxes(), (std::vector<std::string>{"Orvane Viewer: Bad x.xarc"}));
    EXPECT_EQ(game.services.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(Top(game), R"(x.xarc ; Orvane ; #1 ;  ; 1 ; -
Static\\Static.xarc ; Static ; CFolder ;  ;  ; grey
A\\A.xarc ; A ; CFolder ;  ;  ; grey
)");
    EXPECT_FALSE(game.host.treeVisible);
    EXPECT_EQ(game.host.waits, (std::vector<bool>{true, false}));
}

TEST(OpenGame, AMissingRootArchiveSaysSoAndClosesTheProgram) {
    GameSession game;
    // No root archive is written, so opening finds nothing.
    game.OpenGame();
    ASSERT_EQ(game.Boxes(), (std::vector<std::string>{"Orvane Viewer: x.xarc not found"}));
    EXPECT_EQ(game.services.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(game.host.closes, 1);
    EXPECT_FALSE(game.host.busy);
}

// A damaged root archive: a clear error report under "OpenGame", the folders read before the
// fault kept, the busy state ended and the tree shown.
TEST(OpenGame, ADamagedRootArchiveIsReportedAndLeavesTheTreeUsable) {
    const std::string good = BuildRootArchive({{1, 0, "A"}, {1, 0, "B"}});
    // Overwrites the four-byte folder count at byte 44.
    auto withCount = [&](std::int32_t count) {
        std::string bytes = good;
        bytes.replace(44, 4, testkit::Bytes().I32(count).str());
        return bytes;
    };
    auto withNameLength = [&](std::int16_t length) {  // of the second record
        std::string bytes = good;
        // With the one-letter name "A", the second record starts at 48 + 6 + 1 + 8 = 63. Its name
        // length sits 4 bytes in, at 67, as 52 is for the first record.
        bytes.replace(48 + 6 + 1 + 8 + 4, 2, testkit::Bytes().I16(length).str());
        return bytes;
    };
    struct Case {
        std::string name, bytes, number;
        std::vector<std::string> folders;  // kept below the root after Static
    };
    // The good archive is 78 bytes long. Cutting 9 bytes leaves 69, which ends just before the
    // second record's name. The 35602 cases are the duplicate-key error: "a" folds onto "A", "05"
    // onto Five's key, and "Static" onto the fixed folder.
    const std::vector<Case> cases = {
        {"shorter than the count", good.substr(0, 46), "(1001)", {}},
        {"count larger than the records", withCount(3), "(1001)", {"A", "B"}},
        {"count near the 32-bit limit", withCount(0x7FFFFFFF), "(1001)", {"A", "B"}},
        {"name past the end", good.substr(0, good.size() - 9), "(1001)", {"A"}},
        {"negative name length", withNameLength(-2), "(1001)", {"A"}},
        {"name length past the end", withNameLength(0x7FFF), "(1001)", {"A"}},
        {"same folder twice", BuildRootArchive({{1, 0, "A"}, {1, 0, "a"}}), "(35602)", {"A"}},
        {"numbered and named alike",
         BuildRootArchive({{2, 5, "Five"}, {1, 0, "05"}}),
         "(35602)",
         {"Five"}},
        {"named like the fixed folder", BuildRootArchive({{1, 0, "Static"}}), "(35602)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession game;
        game.Write("x.xarc", c.bytes);
        game.OpenGame();
        // Each damaged archive gives exactly one box.
        ASSERT_EQ(game.Boxes().size(), 1u);
        const MessageRequest& box = game.services.messages[0];
        EXPECT_EQ(box.title, "Error: OpenGame");
        EXPECT_EQ(box.icon, MessageIcon::Critical);
        // The box text must end with the error number in parentheses and hold more than that
        // number.
        EXPECT_TRUE(
            box.text.size() > c.number.size() &&
            box.text.compare(box.text.size() - c.number.size(), c.number.size(), c.number) == 0)
            << box.text;
        EXPECT_FALSE(game.host.busy);
        EXPECT_TRUE(game.host.treeVisible);
        std::vector<std::string> folders;
        const Node& root = game.tree.Item("x.xarc");
        // The first child is always Static, so the walk starts after it.
        for (const Node* n = root.child()->next(); n != nullptr; n = n->next()) {
            folders.push_back(n->text());
        }
        EXPECT_EQ(folders, c.folders);
    }
}

TEST(OpenGame, StartsAfreshEachTimeAndTakesTheViewModeFromTheMenu) {
    GameSession game;
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    game.Write("A/A.xarc", testkit::BuildXarc({{"a.txt", "text"}}));
    // The first open uses the menu's default of file mode, and expanding A loads it as the top
    // folder.
    game.OpenGame();
    EXPECT_TRUE(game.browser.fileMode());
    game.Expand("A\\A.xarc");
    ASSERT_NE(game.browser.loadedTopFolder(), nullptr);

    game.host.fileMode = false;
    // Opening again reads the view mode from the menu and forgets the loaded folder. A's loaded
    // children go, and its tag returns to the single NUL byte of an unloaded folder.
    game.OpenGame();
    EXPECT_FALSE(game.browser.fileMode());
    EXPECT_EQ(game.browser.loadedTopFolder(), nullptr);
    EXPECT_EQ(game.tree.Find("A\\A.xarc|a.txt"), nullptr);
    EXPECT_EQ(game.tree.Item("A\\A.xarc").tag(), std::string(1, '\0'));
    // The pane is released once per open.
    EXPECT_EQ(game.host.paneReleases, 2);
}

}  // namespace
}  // namespace orvane
