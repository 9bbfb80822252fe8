// Record layout details that both loaders share: strings read at fixed data offsets beyond a
// short data block, sound names without a dot, and an archive whose key has no folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/node_names.h"
#include "gamedata/xrc_common.h"
#include "testkit/archives.h"
#include "testkit/bytes.h"
#include "testkit/game_session.h"
#include "testkit/resource_tree_games.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using namespace testkit::xrcdata;
using testkit::Bytes;
using testkit::GameSession;
using testkit::Record;

std::string ModeName(bool fileMode) {
    return fileMode ? "file mode" : "script mode";
}

// A text record with no data bytes still has its text read 66 bytes into its data, here inside
// the record after it, which is read as a record of its own all the same.
TEST(RecordLayout, AShortTextRecordReadsItsTextBeyondItsData) {
    // The text record "T": 6 header bytes, the name, the data length 0 and the child count put
    // its data 11 bytes in and the next record 15 bytes in. The next record "pad" has its data
    // 13 bytes further on, so the text at 66 lies 66 - 4 - 13 = 49 bytes into pad's data.
    std::string padData = Bytes().Zeros(49).Counted("hidden text").Zeros(8);
    for (bool fileMode : {true, false}) {
        SCOPED_TRACE(ModeName(fileMode));
        GameSession game(fileMode);
        testkit::WriteFolderA(game, {Record(13, 4, "T", ""), Record(42, 0, "pad", padData),
                                     Record(13, 4, "After", InlineText("a"))});
        game.Expand("A\\A.xarc");
        EXPECT_TRUE(game.Boxes().empty());
        EXPECT_EQ(game.tree.Item("A\\A.xarc|T.txt").tag(), "hidden text");
        EXPECT_EQ(game.tree.Item("A\\A.xarc|After.txt").tag(), "a");
        if (!fileMode) {
            EXPECT_EQ(game.tree.Item("A\\A.xarc|xrc#3").tag(), padData);
        }
    }
}

// A sound name's kind comes from "." and the lower-cased text after its last dot, or the whole
// name when it has none: "SN" is a member, "Iss" a loose file, "noext" nothing.
TEST(RecordLayout, SoundNamesWithoutADotAreTakenWhole) {
    for (bool fileMode : {true, false}) {
        SCOPED_TRACE(ModeName(fileMode));
        GameSession game(fileMode);
        game.Write("A/xarc/Iss", testkit::MonoSoundEntry());
        testkit::WriteFolderA(
            game,
            {Record(16, 0, "Member", Counted("SN")), Record(16, 0, "Loose", Counted("Iss")),
             Record(16, 0, "Other", Counted("noext"))},
            {{"SN", testkit::StereoSoundEntry()}});
        game.Expand("A\\A.xarc");
        EXPECT_TRUE(game.Boxes().empty());
        const Node& member = game.tree.Item("A\\A.xarc|SN");
        EXPECT_EQ(member.text(), fileMode ? "Member.wav" : "Member");
        EXPECT_EQ(member.image(), "Stereo");
        const Node& loose = game.tree.Item("A\\xarc\\Iss");
        EXPECT_EQ(loose.text(), fileMode ? "Loose.wav" : "Loose");
        EXPECT_EQ(loose.image(), "Sound");
        EXPECT_FALSE(loose.grey());
        if (!fileMode) {
            EXPECT_EQ(game.tree.Item("A\\A.xarc|xrc#4").image(), "System");
        }
    }
}

// Sub-archive keys: the archive folder of the holding archive's key, then the index's low byte
// as two upper-case hexadecimal digits, twice.
TEST(RecordLayout, SubArchiveKeysComeFromTheArchiveFolderAndTheIndexLowByte) {
    struct Case {
        std::string archiveKey;
        int index;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"1a\\04\\04.xarc", 4, "1a\\04\\04\\04.xarc"},
        {"1a\\1a.xarc", 4, "1a\\04\\04.xarc"},
        {"x.xarc", 5, "05\\05.xarc"},  // the root archive's folder is the game folder
        {"Intro\\Intro.xarc", 0x0123, "Intro\\23\\23.xarc"},
        {"Intro\\Intro.xarc", 0x1A, "Intro\\1A\\1A.xarc"},
        {"Intro\\Intro.xarc", -1, "Intro\\FF\\FF.xarc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xrc_common::SubArchiveKey(ArchiveFolder(c.archiveKey), c.index), c.key)
            << c.archiveKey << " " << c.index;
    }
}

}  // namespace
}  // namespace orvane
