// Listing an archive's members under its folder, and reading an archive's display name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_error.h"
#include "testkit/archives.h"
#include "testkit/bytes.h"
#include "testkit/game_session.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using testkit::BuildRootArchive;
using testkit::BuildXarc;
using testkit::BuildXrc;
using testkit::Bytes;
using testkit::GameSession;
using testkit::Record;
using testkit::Subtree;

// A game whose only folder "A" holds the given archive bytes, opened and expanded.
void OpenFolderA(GameSession& game, const std::string& archive) {
    // The root archive's one record names folder A, and the archive bytes go where the key
    // A\A.xarc resolves, so each test here works on a single folder whose members come from the
    // given bytes.
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    game.Write("A/A.xarc", archive);
    // Expand finds its node by key, and that node exists only after OpenGame has read the root
    // archive, so these two calls keep this order.
    game.OpenGame();
    game.Expand("A\\A.xarc");
}

// Worked offsets: the 12 header bytes, 51 bytes of names with their NULs and 7 × 8 bytes of fields
// end the directory at 119. Each tag is a member's offset and size, and each offset grows by the
// sizes before it: pic.xmg starts at 119 + 5 = 124, and a.b.c (size 0) and UPPER.TM share 133.
TEST(OpenArchive, ListsEveryMemberWithItsCaptionImageAndTag) {
    // Directory: 12 header bytes, then names, NULs and two fields: the data starts at 119.
    const std::string archive = BuildXarc({
        {"Read.me", "hello"},
        {"pic.xmg", "XMGD"},
        {"Scene.XMG", "xx"},
        {"walls.tm", "TM"},
        {"", "e"},
        {"a.b.c", ""},
        {"UPPER.TM", "t"},
    });
    for (bool fileMode : {true, false}) {
        SCOPED_TRACE(fileMode ? "file mode" : "script mode");
        GameSession game(fileMode);
        OpenFolderA(game, archive);
        // The folder's key is shown with its backslash doubled, its tag is empty and it stays
        // expanded.
        EXPECT_EQ(testkit::NodeLine(game.tree.Item("A\\A.xarc")),
                  "A\\\\A.xarc ; A ; CFolder ; OFolder ;  ; expanded");
        // Members keep directory order, each keyed as archive key, bar, name. Extensions match in
        // any case: xmg members get a .bmp caption and the picture image, and tm members get the
        // skin image and a null placeholder child. The empty name gives a key that ends in the
        // bar.
        EXPECT_EQ(Subtree(game.tree, "A\\A.xarc"),
                  R"(A\\A.xarc|Read.me ; Read.me ; File ;  ; 119 5\0 ; -
A\\A.xarc|pic.xmg ; pic.bmp ; Picture ;  ; 124 4\0 ; -
A\\A.xarc|Scene.XMG ; Scene.bmp ; Picture ;  ; 128 2\0 ; -
A\\A.xarc|walls.tm ; walls.tm ; Skin ;  ; 130 2\0 ; -
  A\\A.xarc|walls.tm|null ; null ;  ;  ;  ; -
A\\A.xarc| ;  ; File ;  ; 132 1\0 ; -
A\\A.xarc|a.b.c ; a.b.c ; File ;  ; 133 0\0 ; -
A\\A.xarc|UPPER.TM ; UPPER.TM ; Skin ;  ; 133 1\0 ; -
  A\\A.xarc|UPPER.TM|null ; null ;  ;  ;  ; -
)");
        // Without a resource tree nothing more is loaded and nothing is said.
        EXPECT_TRUE(game.Boxes().empty());
        EXPECT_FALSE(game.host.busy);
    }
}

// The stored data offset is used as it is, wherever the directory ends.
TEST(OpenArchive, MemberOffsetsStartAtTheStoredDataOffset) {
    // The header holds an unread word, the count 2 and the data offset 500. Each entry is a
    // NUL-ended name, a size and a second field that plays no part in offsets. The directory ends
    // at byte 40, yet a.txt starts at 500 and b.txt at 500 + 7 = 507.
    std::string archive = Bytes()
                              .I32(0x12345678)  // not read
                              .I32(2)
                              .I32(500)
                              .CString("a.txt")
                              .I32(7)
                              .I32(-1)
                              .CString("b.txt")
                              .I32(3)
                              .I32(99);
    GameSession game;
    OpenFolderA(game, archive);
    EXPECT_EQ(game.tree.Item("A\\A.xarc|a.txt").tag(), "500 7\0"s);
    EXPECT_EQ(game.tree.Item("A\\A.xarc|b.txt").tag(), "507 3\0"s);
    EXPECT_TRUE(game.Boxes().empty());
}

TEST(OpenArchive, AnEmptyArchiveLeavesTheFolderWithoutChildren) {
    GameSession game;
    // With a count of zero nothing is listed, the folder is still marked expanded and no box
    // appears.
    OpenFolderA(game, BuildXarc({}));
    const Node& folder = game.tree.Item("A\\A.xarc");
    EXPECT_EQ(folder.children(), 0);
    EXPECT_EQ(folder.tag(), "");
    EXPECT_TRUE(folder.expanded());
    EXPECT_TRUE(game.Boxes().empty());
}

// The last member whose extension is "xrc" describes the archive; an earlier one stays a file.
TEST(OpenArchive, HandsTheLastResourceTreeToTheLoader) {
    auto tree = [](const std::string& name) {
        return BuildXrc(
            Record(1, 0, "root", "", {Record(13, 4, name, testkit::xrcdata::InlineText("t"))}));
    };
    GameSession game(/*fileMode=*/false);
    // two.XRC matches the extension in upper case and, being last, goes to the loader and gets no
    // node of its own. one.xrc stays a plain file, so its First record is never listed.
    OpenFolderA(game, BuildXarc({{"one.xrc", tree("First")}, {"two.XRC", tree("Second")}}));
    EXPECT_NE(game.tree.Find("A\\A.xarc|one.xrc"), nullptr);
    EXPECT_EQ(game.tree.Find("A\\A.xarc|two.XRC"), nullptr);
    EXPECT_EQ(game.tree.Find("A\\A.xarc|First.txt"), nullptr);
    EXPECT_NE(game.tree.Find("A\\A.xarc|Second.txt"), nullptr);
    EXPECT_TRUE(game.Boxes().empty());
}

// A broken archive stops the listing with an error report; the members read before the fault
// stay and the folder is usable.
TEST(OpenArchive, ABrokenArchiveIsReportedAndKeepsWhatWasListed) {
    const std::string longName(10, 'n');
    struct Case {
        std::string name, bytes;
        std::vector<std::string> kept;
    };
    // Duplicate names, case ignored, fail when they are read, after the earlier members are
    // already listed. In the past-the-end case both whole entries (19 and 20 bytes after the
    // header) are kept. The count, size, data-offset and header faults stop the listing before any
    // member.
    const std::vector<Case> cases = {
        {"repeated member name",
         BuildXarc({{"a.txt", "1"}, {"b.txt", "2"}, {"a.txt", "3"}}),
         {"a.txt", "b.txt"}},
        {"names differing in case only", BuildXarc({{"a.txt", "1"}, {"A.TXT", "2"}}), {"a.txt"}},
        {"directory past the end of the file",
         Bytes()
             .I32(0)
             .I32(3)
             .I32(50)
             .CString(longName)
             .I32(0)
             .I32(0)
             .CString(longName + "2")
             .I32(0)
             .I32(0),
         {longName, longName + "2"}},
        {"count larger than the directory",
         Bytes().I32(0).I32(1000000).I32(21).CString("a").I32(0).I32(0),
         {}},
        {"name without its NUL", Bytes().I32(0).I32(1).I32(20).Raw("abcdefgh"), {}},
        {"negative member size", Bytes().I32(0).I32(1).I32(22).CString("a").I32(-5).I32(0), {}},
        {"negative count", Bytes().I32(0).I32(-1).I32(12), {}},
        {"negative data offset", Bytes().I32(0).I32(1).I32(-12).CString("a").I32(0).I32(0), {}},
        {"header cut short", Bytes().I32(0).I32(1), {}},
        {"empty file", "", {}},
    };
    for (bool fileMode : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (fileMode ? " (file mode)" : " (script mode)"));
            GameSession game(fileMode);
            OpenFolderA(game, c.bytes);
            // Exactly one box appears, and its text carries the error number 1001.
            ASSERT_EQ(game.Boxes().size(), 1u);
            const MessageRequest& box = game.services.messages[0];
            EXPECT_EQ(box.title, "Error: OpenXarc");
            EXPECT_EQ(box.icon, MessageIcon::Critical);
            EXPECT_NE(box.text.find("(1001)"), std::string::npos) << box.text;
            const Node& folder = game.tree.Item("A\\A.xarc");
            std::vector<std::string> kept;
            for (const Node* n = folder.child(); n != nullptr; n = n->next())
                kept.push_back(n->text());
            EXPECT_EQ(kept, c.kept);
            // After the fault the folder is still expanded, has no tag and the busy flag is
            // cleared.
            EXPECT_TRUE(folder.expanded());
            EXPECT_EQ(folder.tag(), "");
            EXPECT_FALSE(game.host.busy);
        }
    }
}

// The key matches the file on disk in any letter case, and only the first member counts. A
// resource tree gives its first record's name, and other data gives a string read after a
// four-byte word with its length in front. A missing archive gives "". A length past the data, or
// a negative one, throws GameError.
TEST(ArchiveDisplayName, IsTheFirstRecordNameOfTheArchivesFirstMember) {
    GameSession game;
    game.Write("1a/04/04.xarc", BuildXarc({{"04.xrc", BuildXrc(Record(1, 0, "Hidden chamber", "",
                                                                      {Record(29, 0, "x", "")}))},
                                           {"map.txt", "map"}}));
    game.Write("2/2.xarc", BuildXarc({{"raw.bin", Bytes().I32(0).Counted("Plain \xE9").str()}}));
    game.Write("3/3.xarc", BuildXarc({{"cut.bin", Bytes().I32(0).I16(40).Raw("short").str()}}));
    game.Write("4/4.xarc", BuildXarc({{"neg.bin", Bytes().I32(0).I16(-1).str()}}));

    EXPECT_EQ(game.browser.ArchiveDisplayName("1A\\04\\04.XARC"), "Hidden chamber");
    EXPECT_EQ(game.browser.ArchiveDisplayName("2\\2.xarc"), "Plain \xE9");
    EXPECT_EQ(game.browser.ArchiveDisplayName("missing\\missing.xarc"), "");
    EXPECT_THROW(game.browser.ArchiveDisplayName("3\\3.xarc"), GameError);
    EXPECT_THROW(game.browser.ArchiveDisplayName("4\\4.xarc"), GameError);
}

}  // namespace
}  // namespace orvane
