// The resource trees "Static.xrc", "1a.xrc" and "26.xrc": extra folders beside the Static
// archive, and the two archives that no record names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/archives.h"
#include "testkit/game_session.h"

namespace orvane {
namespace {

using namespace testkit::xrcdata;
using testkit::BuildRootArchive;
using testkit::BuildXarc;
using testkit::BuildXrc;
using testkit::GameSession;
using testkit::Member;
using testkit::Record;
using testkit::Subtree;
using testkit::WithMemberTags;

std::string ModeName(bool fileMode) {
    return fileMode ? "file mode" : "script mode";
}

// Directories beside the Static archive become pending folders ahead of where its resource
// tree was, in both modes; "xarc", hidden folders and plain files are left out, and the
// folders' archives are not looked for. The game here is on a CD.
TEST(StaticResourceTree, AddsTheFoldersBesideTheStaticArchive) {
    const std::vector<Member> members = {
        {"Static.xrc",
         BuildXrc(Record(1, 0, "Static", "", {Record(13, 4, "Credits", InlineText("c"))}))},
        {"a.txt", "a"},
    };
    const std::string expected[] = {
        // file mode
        R"(Static\\Extras\\Extras.xarc ; Extras ; CFolder ; OFolder ; \0 ; -
  Static\\Extras\\Extras.xarc|null ; null ;  ;  ;  ; -
Static\\Static.xarc|a.txt ; a.txt ; File ;  ; {a.txt} ; -
Static\\Static.xarc|Credits.txt ; Credits.txt ; Text ;  ; c ; -
)",
        // script mode
        R"(Static\\Extras\\Extras.xarc ; Extras ; CFolder ; OFolder ; \0 ; -
  Static\\Extras\\Extras.xarc|null ; null ;  ;  ;  ; -
Static\\Static.xarc|a.txt ; a.txt ; File ;  ; {a.txt} ; -
Static\\Static.xarc|Credits.txt ; Credits ; Text ;  ; c ; -
)"};
    for (bool fileMode : {true, false}) {
        SCOPED_TRACE(ModeName(fileMode));
        GameSession game(fileMode);
        game.location.installFolder.clear();
        game.location.cdRoots = {game.dir.path()};
        game.Write("x.xarc", BuildRootArchive({}));
        game.Write("STATIC/static.xarc", BuildXarc(members));
        game.dir.MakeDir("STATIC/Extras");
        game.Write("STATIC/xarc/click.iss", "x");
        game.Write("STATIC/notes.txt", "x");
        game.dir.MakeDir("STATIC/.cache");
        game.OpenGame();
        game.Expand("Static\\Static.xarc");
        EXPECT_TRUE(game.Boxes().empty());
        EXPECT_EQ(Subtree(game.tree, "Static\\Static.xarc"),
                  WithMemberTags(expected[fileMode ? 0 : 1], members));
    }
}

// "1a.xrc" adds the archive 1a\04\04.xarc and "26.xrc" the archive 26\02\02.xarc, captioned
// with the name stored in them: last in the folder in script mode, where the resource tree
// was in file mode.
TEST(SpecialResourceTrees, AddTheArchivesThatNoRecordNames) {
    struct Case {
        std::string name;
        std::int16_t folder;     // numbered folder that holds the resource tree
        std::string xrcName;     // its member name
        std::string special;     // where the special archive is written ("" for nowhere)
        std::string specialKey;  // the node expected, "" for none
        std::string storedName = "Hidden chamber";
    };
    const std::vector<Case> cases = {
        {"1a", 0x1A, "1a.xrc", "1A/04/04.xarc", "1a\\04\\04.xarc"},
        {"26", 0x26, "26.xrc", "26/02/02.XARC", "26\\02\\02.xarc"},
        {"special archive missing", 0x1A, "1a.xrc", "", ""},
        {"names compare in exact case", 0x1A, "1A.xrc", "1A/04/04.xarc", ""},
        {"another folder's special name", 0x26, "1a.xrc", "1A/04/04.xarc", "1a\\04\\04.xarc"},
        {"special archive without a name", 0x1A, "1a.xrc", "1A/04/04.xarc", "", ""},
    };
    for (bool fileMode : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + ", " + ModeName(fileMode));
            GameSession game(fileMode);
            std::string hex = c.folder == 0x1A ? "1A" : "26";
            std::string key = hex + "\\" + hex + ".xarc";
            game.Write("x.xarc", BuildRootArchive({{2, c.folder, "Numbered"}}));
            game.Write(
                hex + "/" + hex + ".xarc",
                BuildXarc({{c.xrcName, BuildXrc(Record(1, 0, "r", "",
                                                       {Record(13, 4, "About", InlineText("t"))}))},
                           {"sky.txt", "s"}}));
            if (!c.special.empty()) {
                game.Write(c.special,
                           BuildXarc({{"04.xrc", BuildXrc(Record(1, 0, c.storedName, ""))},
                                      {"map.txt", "m"}}));
            }
            game.OpenGame();
            game.Expand(key);
            EXPECT_TRUE(game.Boxes().empty());

            std::vector<std::string> keys;
            for (const Node* n = game.tree.Item(key).child(); n; n = n->next())
                keys.push_back(n->key());
            std::vector<std::string> expected = {key + "|sky.txt", key + "|About.txt"};
            if (!c.specialKey.empty()) {
                expected.insert(fileMode ? expected.begin() : expected.end(), c.specialKey);
                const Node& special = game.tree.Item(c.specialKey);
                EXPECT_EQ(special.text(), "Hidden chamber");
                EXPECT_EQ(special.image(), "CFolder");
                EXPECT_EQ(special.expandedImage(), "OFolder");
                EXPECT_EQ(special.tag(), std::string(1, '\0'));
                ASSERT_EQ(special.children(), 1);
                EXPECT_EQ(special.child()->key(), c.specialKey + "|null");

                // It opens like any sub-archive, keeping its top-level folder loaded.
                game.Expand(c.specialKey);
                EXPECT_NE(game.tree.Find(c.specialKey + "|map.txt"), nullptr);
                EXPECT_EQ(game.browser.loadedTopFolder(), &game.tree.Item(key));
            }
            EXPECT_EQ(keys, expected);
        }
    }
}

// When a record already made a node of the special archive's key, nothing more is added and
// nothing is said.
TEST(SpecialResourceTrees, AnArchiveAlreadyInTheTreeIsNotAddedTwice) {
    for (bool fileMode : {true, false}) {
        SCOPED_TRACE(ModeName(fileMode));
        GameSession game(fileMode);
        testkit::XrcRecordLayout cellar = Record(3, 0, "Cellar", SubArchive());
        cellar.index = 4;
        game.Write("x.xarc", BuildRootArchive({{2, 0x1A, "Numbered"}}));
        game.Write("1A/1A.xarc",
                   BuildXarc({{"1a.xrc", BuildXrc(Record(1, 0, "r", "", {cellar}))}}));
        game.Write("1A/04/04.xarc",
                   BuildXarc({{"04.xrc", BuildXrc(Record(1, 0, "Hidden chamber", ""))}}));
        game.OpenGame();
        game.Expand("1A\\1A.xarc");
        EXPECT_TRUE(game.Boxes().empty());
        const Node& folder = game.tree.Item("1A\\1A.xarc");
        ASSERT_EQ(folder.children(), 1);
        EXPECT_EQ(folder.child()->key(), "1A\\04\\04.xarc");
        EXPECT_EQ(folder.child()->text(), "Cellar");
    }
}

}  // namespace
}  // namespace orvane
