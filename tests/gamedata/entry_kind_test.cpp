// What each node of a game's tree stands for, in both view modes: every part of the program
// that treats entries by what they are reads it from KindOf.
#include "gamedata/entry_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/node.h"
#include "gamedata/node_names.h"
#include "testkit/demo_game.h"
#include "testkit/game_session.h"

namespace orvane {
namespace {

// "key ; kind" for the node and its descendants, in pre-order.
void ListKinds(const Node& node, std::string& out) {
    out += node.key() + " ; " + std::string(KindName(KindOf(node))) + "\n";
    for (const Node* child = node.child(); child != nullptr; child = child->next()) {
        ListKinds(*child, out);
    }
}

// The demo game with its "Intro" folder read and its wall textures listed.
std::string DemoKinds(bool fileMode) {
    testkit::GameSession game(fileMode);
    testkit::WriteDemoGame(game.dir.path());
    game.OpenGame();
    game.Expand("Intro\\Intro.xarc");
    game.Expand("Intro\\Intro.xarc|walls.tm");
    std::string out;
    ListKinds(game.tree.Item(kRootArchive), out);
    return out;
}

// Members keep their own kinds; loose files, their folder and the records' texts join them.
TEST(EntryKind, EveryNodeOfTheDemoGameInFileMode) {
    EXPECT_EQ(DemoKinds(/*fileMode=*/true), R"(x.xarc ; archive
Static\Static.xarc ; archive
Static\Static.xarc|null ; other
Intro\Intro.xarc ; archive
Intro\04\04.xarc ; archive
Intro\04\04.xarc|null ; other
Intro\07\07.xarc ; archive
Intro\xarc\ ; folder
Intro\xarc\hello.iss ; sound
Intro\xarc\gone.iss ; sound
Intro\Intro.xarc|Narration.txt ; text
Intro\xarc\opening.sss ; video
Intro\xarc\cut.bbb ; video
Intro\xarc\lost.bbb ; video
Intro\Intro.xarc|theme.isn ; sound
Intro\Intro.xarc|duet.sn ; sound
Intro\Intro.xarc|echo.sn ; sound
Intro\Intro.xarc|title.xmg ; image
Intro\Intro.xarc|knight.mdl ; other
Intro\Intro.xarc|knight.tm ; textureset
Intro\Intro.xarc|knight.tm|null ; other
Intro\Intro.xarc|prop.dat ; other
Intro\Intro.xarc|data.bin ; other
Intro\Intro.xarc|walls.tm ; textureset
Intro\Intro.xarc|walls.tm|bricks.bmp ; texture
Intro\Intro.xarc|walls.tm|stones.bmp ; texture
Intro\Intro.xarc|walls.tm|moss.bmp ; texture
Intro\Intro.xarc|walls.tm|gem.bmp ; texture
Intro\Intro.xarc|scene.XMG ; image
Intro\Intro.xarc|unlisted.txt ; text
Intro\Intro.xarc|Intro.txt ; text
Intro\Intro.xarc|Intro2.txt ; text
Intro\Intro.xarc|Intro3.txt ; text
1A\1A.xarc ; archive
1A\1A.xarc|null ; other
26\26.xarc ; archive
26\26.xarc|null ; other
Library\Library.xarc ; archive
Library\Library.xarc|null ; other
Lost\Lost.xarc ; archive
)");
}

// Records that took over a member or a loose file are what they took over; a caption is a
// text; the rest stay records, also one that holds a model and its skin.
TEST(EntryKind, EveryNodeOfTheDemoGameInScriptMode) {
    EXPECT_EQ(DemoKinds(/*fileMode=*/false), R"(x.xarc ; archive
Static\Static.xarc ; archive
Static\Static.xarc|null ; other
Intro\Intro.xarc ; archive
Intro\Intro.xarc|scene.XMG ; image
Intro\Intro.xarc|unlisted.txt ; text
Intro\Intro.xarc|Intro.txt ; text
Intro\Intro.xarc|xrc#3 ; record
Intro\Intro.xarc|Intro2.txt ; text
Intro\Intro.xarc|Intro3.txt ; text
Intro\Intro.xarc|xrc#6 ; record
Intro\Intro.xarc|xrc#7.txt ; text
Intro\xarc\hello.iss ; sound
Intro\xarc\gone.iss ; sound
Intro\Intro.xarc|theme.isn ; sound
Intro\Intro.xarc|duet.sn ; sound
Intro\Intro.xarc|echo.sn ; sound
Intro\Intro.xarc|xrc#13.txt ; text
Intro\Intro.xarc|xrc#14 ; record
Intro\Intro.xarc|xrc#15 ; record
Intro\Intro.xarc|title.xmg ; image
Intro\Intro.xarc|xrc#17 ; record
Intro\Intro.xarc|knight.mdl ; other
Intro\Intro.xarc|knight.tm ; textureset
Intro\Intro.xarc|xrc#17|null ; other
Intro\xarc\opening.sss ; video
Intro\Intro.xarc|prop.dat ; other
Intro\Intro.xarc|xrc#20 ; record
Intro\Intro.xarc|xrc#21 ; record
Intro\Intro.xarc|data.bin ; other
Intro\xarc\cut.bbb ; video
Intro\xarc\lost.bbb ; video
Intro\Intro.xarc|walls.tm ; textureset
Intro\Intro.xarc|walls.tm|bricks.bmp ; texture
Intro\Intro.xarc|walls.tm|stones.bmp ; texture
Intro\Intro.xarc|walls.tm|moss.bmp ; texture
Intro\Intro.xarc|walls.tm|gem.bmp ; texture
Intro\04\04.xarc ; archive
Intro\04\04.xarc|null ; other
Intro\07\07.xarc ; archive
Intro\Intro.xarc|xrc#28 ; record
1A\1A.xarc ; archive
1A\1A.xarc|null ; other
26\26.xarc ; archive
26\26.xarc|null ; other
Library\Library.xarc ; archive
Library\Library.xarc|null ; other
Lost\Lost.xarc ; archive
)");
}

// What a name alone would mislead about: a texture is one by its set, whatever it is called; a
// ".bmp" outside a set is no texture; a record keeps its kind whatever its key names.
TEST(EntryKind, TheSetTheRecordIconAndTheKeyDecideOverTheName) {
    testkit::GameSession game;
    NodeTree& tree = game.tree;
    Node* folder = tree.Add(nullptr, Relation::Child, "A\\A.xarc", "A", images::kClosedFolder);
    Node* set = tree.Add(folder, Relation::Child, "A\\A.xarc|s.tm", "s.tm", images::kSkin);
    struct Case {
        Node* node;
        EntryKind kind;
    };
    const Case cases[] = {
        {tree.Add(set, Relation::Child, "A\\A.xarc|s.tm|ice.dds", "ice.dds", images::kPicture),
         EntryKind::Texture},
        {tree.Add(set, Relation::Child, "A\\A.xarc|s.tm|rain.isn", "rain.isn"), EntryKind::Texture},
        {tree.Add(folder, Relation::Child, "A\\A.xarc|plain.bmp", "plain.bmp"), EntryKind::Other},
        {tree.Add(folder, Relation::Child, "A\\A.xarc|pic.xmg", "pic.bmp", images::kPicture),
         EntryKind::Image},
        {tree.Add(folder, Relation::Child, "A\\A.xarc|rain.isn", "Rain.wav", images::kSound),
         EntryKind::Sound},
        {tree.Add(folder, Relation::Child, "A\\A.xarc|xrc#5", "inner.xarc", images::kSystem),
         EntryKind::Record},
        {tree.Add(folder, Relation::Child, "A\\A.xarc|inner.xarc", "inner.xarc"), EntryKind::Other},
        {tree.Add(folder, Relation::Child, "A\\B\\B.xarc", "B", images::kClosedFolder),
         EntryKind::Archive},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindName(KindOf(*c.node)), KindName(c.kind)) << c.node->key();
    }
}

}  // namespace
}  // namespace orvane
