// The search's walk on small games built in code: its order in both directions, the folders it
// reads on the way, what it tests, where it ends, and how it stops.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "find/finder.h"
#include "testkit/archives.h"
#include "testkit/game_session.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using testkit::BuildRootArchive;
using testkit::BuildXarc;
using testkit::BuildXrc;
using testkit::GameSession;
using testkit::Record;
using Keys = std::vector<std::string>;

const std::string kPending(1, '\0');

// Folders A (a text record and the sub-archive 04), B (an empty archive) and C (a texture set
// whose placeholder is never read); "Static" holds one member. File mode.
struct FindGame : GameSession {
    explicit FindGame(bool fileMode = true) : GameSession(fileMode) {
        Write("x.xarc", BuildRootArchive({{1, 0, "A"}, {1, 0, "B"}, {1, 0, "C"}}));
        Write("Static/Static.xarc", BuildXarc({{"s.txt", "static"}}));
        testkit::XrcRecordLayout cellar = Record(3, 0, "Cellar", testkit::xrcdata::SubArchive());
        cellar.index = 4;
        Write("A/A.xarc",
              BuildXarc({{"A.xrc", BuildXrc(Record(
                                       1, 0, "A", "",
                                       {Record(13, 4, "Note",
                                               testkit::xrcdata::InlineText("A note about rain")),
                                        cellar}))},
                         {"a.txt", "alpha"}}));
        Write("A/04/04.xarc", BuildXarc({{"inner.txt", "i"}}));
        Write("B/B.xarc", BuildXarc({}));
        Write("C/C.xarc", BuildXarc({{"Roof.dat", "r"}, {"w.tm", "t"}}));
        OpenGame();
        finder.SetPause([this] { services.ProcessPendingEvents(); });
        finder.SetPauseInterval(std::chrono::milliseconds(0));
    }

    FindResult Find(const std::string& word, const std::string& startKey = "",
                    FindDirection direction = FindDirection::Down) {
        FindOptions options;
        options.word = word;
        options.direction = direction;
        return finder.FindNode(options, Start(startKey));
    }

    // The node with the key, its archive opened first when it is a member; null for "".
    Node* Start(const std::string& key) {
        if (key.empty()) return nullptr;
        if (tree.Find(key) == nullptr) Expand(key.substr(0, key.find('|')));
        return &tree.Item(key);
    }

    Finder finder{browser};
};

// Every node of the game in pre-order, as the walk meets them.
const Keys kPreOrder = {
    "x.xarc",
    "Static\\Static.xarc",
    "Static\\Static.xarc|s.txt",
    "A\\A.xarc",
    "A\\04\\04.xarc",
    "A\\04\\04.xarc|inner.txt",
    "A\\A.xarc|a.txt",
    "A\\A.xarc|Note.txt",
    "B\\B.xarc",
    "C\\C.xarc",
    "C\\C.xarc|Roof.dat",
    "C\\C.xarc|w.tm",
    "C\\C.xarc|w.tm|null",
};

// An empty word is in every caption, so each search ends on the very next node.
TEST(FindWalk, GoesDownInPreOrderAndUpInExactlyTheReverseOrder) {
    FindGame game;
    Keys down = {"x.xarc"};
    for (FindResult r = game.Find(""); r.end == FindEnd::Match; r = game.Find("", down.back())) {
        down.push_back(r.node->key());
    }
    EXPECT_EQ(down, kPreOrder);
    EXPECT_TRUE(game.Boxes().empty());  // the window says "Not found", not the walk

    Keys up = {down.back()};
    for (FindResult r = game.Find("", up.back(), FindDirection::Up); r.end == FindEnd::Match;
         r = game.Find("", up.back(), FindDirection::Up)) {
        up.push_back(r.node->key());
    }
    EXPECT_EQ(up, Keys(kPreOrder.rbegin(), kPreOrder.rend()));
    FindResult last = game.Find("", "x.xarc", FindDirection::Up);
    EXPECT_EQ(last.end, FindEnd::NotFound);
    EXPECT_EQ(last.node, &game.tree.Item("x.xarc"));
    EXPECT_TRUE(game.Boxes().empty());
}

// Script mode nests records as deep as the resource tree does: after the game's "Static" folder,
// folder A holds "Hall" (three levels down to "Coin" and "Ring", then "Door") and "Garden"
// (three levels down to "Egg"); folder B follows with "Gate". The upward walk steps from a node
// onto the last, deepest descendant of the node before it.
struct DeepGame : GameSession {
    DeepGame() : GameSession(/*fileMode=*/false) {
        using testkit::xrcdata::InlineText;
        Write("x.xarc", BuildRootArchive({{1, 0, "A"}, {1, 0, "B"}}));
        const auto leaf = [](const char* name) { return Record(13, 4, name, InlineText(name)); };
        const auto folder = [](const char* name, std::vector<testkit::XrcRecordLayout> inside) {
            return Record(42, 0, name, "f", std::move(inside));
        };
        Write("A/A.xarc",
              BuildXarc(
                  {{"A.xrc",
                    BuildXrc(Record(
                        1, 0, "A", "",
                        {folder("Hall",
                                {folder("Room", {folder("Chest", {leaf("Coin"), leaf("Ring")})}),
                                 leaf("Door")}),
                         folder("Garden", {folder("Tree", {folder("Nest", {leaf("Egg")})})})}))}}));
        Write("B/B.xarc", BuildXarc({{"B.xrc", BuildXrc(Record(1, 0, "B", "", {leaf("Gate")}))}}));
        OpenGame();
        finder.SetPause([this] { services.ProcessPendingEvents(); });
        finder.SetPauseInterval(std::chrono::milliseconds(0));
    }

    // The captions of the nodes the walk meets after from (the root when null), one search for
    // the empty word (which every caption holds) per step, until nothing is found; the last
    // node met.
    Keys Walk(Node* from, FindDirection direction, Node** last = nullptr) {
        Keys met;
        FindOptions options;
        options.direction = direction;
        for (FindResult r = finder.FindNode(options, from); r.end == FindEnd::Match;
             r = finder.FindNode(options, from)) {
            from = r.node;
            met.push_back(from->text());
        }
        if (last != nullptr) *last = from;
        return met;
    }

    Finder finder{browser};
};

TEST(FindWalk, GoesThroughATreeThreeLevelsDeepInBothDirections) {
    DeepGame game;
    Node* last = nullptr;
    EXPECT_EQ(game.Walk(nullptr, FindDirection::Down, &last),
              (Keys{"Static", "A", "Hall", "Room", "Chest", "Coin", "Ring", "Door", "Garden",
                    "Tree", "Nest", "Egg", "B", "Gate"}));
    ASSERT_NE(last, nullptr);
    // Upward, each step from a node onto the one before it goes down to that one's deepest
    // last descendant: from "B" to "Egg", from "Door" to "Ring", from "Garden" to "Door".
    EXPECT_EQ(game.Walk(last, FindDirection::Up),
              (Keys{"B", "Egg", "Nest", "Tree", "Garden", "Door", "Ring", "Coin", "Chest", "Room",
                    "Hall", "A", "Static", "Orvane"}));
}

TEST(FindWalk, ReadsTheFoldersItEntersAndKeepsOnlyOneTopLevelFolderLoaded) {
    FindGame game;
    game.Expand("A\\A.xarc");
    FindResult r = game.Find("roof", "A\\A.xarc|a.txt");
    ASSERT_EQ(r.end, FindEnd::Match);
    EXPECT_EQ(r.node->key(), "C\\C.xarc|Roof.dat");
    EXPECT_FALSE(r.tagMatch);

    Node& c = game.tree.Item("C\\C.xarc");
    EXPECT_EQ(game.browser.loadedTopFolder(), &c);
    EXPECT_EQ(c.tag(), "");
    EXPECT_FALSE(c.expanded());  // read, but not opened on screen
    for (const char* key : {"A\\A.xarc", "B\\B.xarc"}) {
        SCOPED_TRACE(key);
        const Node& folder = game.tree.Item(key);
        EXPECT_EQ(folder.tag(), kPending);
        EXPECT_FALSE(folder.expanded());
        ASSERT_EQ(folder.children(), 1);
        EXPECT_EQ(folder.child()->text(), "null");
    }
    EXPECT_TRUE(game.Boxes().empty());
}

TEST(FindWalk, TestsCaptionsAndTagTextsAsAsked) {
    struct Case {
        const char* name;
        std::string word;
        bool matchCase;
        bool searchTags;
        FindDirection direction;
        std::string start;
        std::string found;  // "" when nothing is found
        std::string tagText;
        std::size_t tagStart = 0;
    };
    const auto down = FindDirection::Down;
    const auto up = FindDirection::Up;
    const std::vector<Case> cases = {
        {"caption, any case", "ROOF", false, true, down, "", "C\\C.xarc|Roof.dat", ""},
        {"caption, exact case", "roof", true, true, down, "", "", ""},
        {"tag text", "RAIN", false, true, down, "", "A\\A.xarc|Note.txt", "A note about rain", 13},
        {"tag text, exact case", "RAIN", true, true, down, "", "", ""},
        {"tags not searched", "rain", false, false, down, "", "", ""},
        {"placeholder caption", "null", false, true, down, "C\\C.xarc", "C\\C.xarc|w.tm|null", ""},
        {"upward to a tag", "about", false, true, up, "C\\C.xarc", "A\\A.xarc|Note.txt",
         "A note about rain", 7},
        {"the root's tag, upward", "1", false, true, up, "Static\\Static.xarc", "x.xarc", "1"},
        {"the start is not tested", "s.txt", false, true, down, "Static\\Static.xarc|s.txt", "",
         ""},
        {"member tags hold no text", "0", false, true, down, "Static\\Static.xarc", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FindGame game;
        FindOptions options;
        options.word = c.word;
        options.matchCase = c.matchCase;
        options.searchTags = c.searchTags;
        options.direction = c.direction;
        FindResult r = game.finder.FindNode(options, game.Start(c.start));
        if (c.found.empty()) {
            EXPECT_EQ(r.end, FindEnd::NotFound);
            EXPECT_TRUE(game.Boxes().empty());
            continue;
        }
        ASSERT_EQ(r.end, FindEnd::Match);
        EXPECT_EQ(r.node->key(), c.found);
        EXPECT_TRUE(game.Boxes().empty());
        if (c.tagText.empty()) {
            EXPECT_FALSE(r.tagMatch);
            continue;
        }
        ASSERT_TRUE(r.tagMatch);
        EXPECT_EQ(r.tagMatch->text, c.tagText);
        EXPECT_EQ(r.tagMatch->start, c.tagStart);
        EXPECT_EQ(r.tagMatch->length, c.word.size());
    }
}

// Only what follows the tag's first NUL is searched: a sound's caption, not its member tag.
TEST(FindWalk, SearchesTheTextAfterTheFirstNulOfATag) {
    GameSession game;
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    game.Write(
        "A/A.xarc",
        BuildXarc({{"A.xrc",
                    BuildXrc(Record(1, 0, "A", "",
                                    {Record(29, 0, "Rain", testkit::xrcdata::Counted("Drip 12")),
                                     Record(16, 0, "Rain", testkit::xrcdata::Counted("r.isn"))}))},
                   {"r.isn", "Sound s\0 8 0 1 1 0 0 xxxxxxxx"s}}));
    game.OpenGame();
    Finder finder(game.browser);
    FindOptions options;
    options.word = "12";
    FindResult r = finder.FindNode(options, nullptr);
    ASSERT_EQ(r.end, FindEnd::Match);
    EXPECT_EQ(r.node->key(), "A\\A.xarc|r.isn");
    ASSERT_TRUE(r.tagMatch);
    EXPECT_EQ(r.tagMatch->text, "Drip 12");
    EXPECT_EQ(r.tagMatch->start, 5u);

    options.word = "8";  // the member tag's own digits are not searched
    r = finder.FindNode(options, nullptr);
    EXPECT_EQ(r.end, FindEnd::NotFound);
}

// A folder with nothing in it once read, because its archive is empty or has gone, is passed
// like a node without children.
TEST(FindWalk, PassesFoldersThatHoldNothingOnceRead) {
    FindGame game;
    std::filesystem::remove(game.dir.path() + "C/C.xarc");
    FindResult r = game.Find("zzz", "A\\A.xarc|Note.txt");
    EXPECT_EQ(r.end, FindEnd::NotFound);
    // The missing archive is named once in the result, not in a box of its own.
    EXPECT_TRUE(game.Boxes().empty());
    EXPECT_EQ(r.missingArchives, (Keys{game.dir.path() + "C/C.xarc"}));
    // B was passed empty, then put back when C took its place.
    EXPECT_EQ(game.browser.loadedTopFolder(), &game.tree.Item("C\\C.xarc"));
    EXPECT_EQ(game.tree.Item("C\\C.xarc").children(), 0);

    FindResult back = game.Find("Note", "C\\C.xarc", FindDirection::Up);
    ASSERT_EQ(back.end, FindEnd::Match);
    EXPECT_EQ(back.node->key(), "A\\A.xarc|Note.txt");

    // Opened by hand, the folder still says that its archive is not there.
    game.services.messages.clear();
    game.browser.OpenArchive(&game.tree.Item("C\\C.xarc"));
    EXPECT_EQ(game.Boxes(), (Keys{"OpenXarc: File not Found: " + game.dir.path() + "C/C.xarc"}));
}

// In script mode a record whose data is one NUL byte carries the pending-load marker as its
// tag. It is no folder: the walk goes through its children instead of listing its archive
// under it again and again.
TEST(FindWalk, ARecordTaggedLikeAnUnreadFolderIsNotRead) {
    GameSession game(/*fileMode=*/false);
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    game.Write(
        "A/A.xarc",
        BuildXarc(
            {{"A.xrc", BuildXrc(Record(1, 0, "A", "",
                                       {Record(42, 0, "Odd", "\0"s, {Record(42, 0, "Inside", "x")}),
                                        Record(42, 0, "After", "y")}))},
             {"a.txt", "alpha"}}));
    game.OpenGame();
    game.Expand("A\\A.xarc");
    EXPECT_EQ(game.tree.Item("A\\A.xarc|xrc#2").tag(), kPending);
    const std::size_t nodes = game.tree.size();

    Finder finder(game.browser);
    FindOptions options;
    options.word = "After";
    FindResult r = finder.FindNode(options, &game.tree.Item("A\\A.xarc"));
    ASSERT_EQ(r.end, FindEnd::Match);
    EXPECT_EQ(r.node->key(), "A\\A.xarc|xrc#4");
    EXPECT_EQ(game.tree.size(), nodes);
    EXPECT_EQ(game.tree.Item("A\\A.xarc|xrc#2").children(), 1);

    options.direction = FindDirection::Up;
    options.word = "Inside";
    r = finder.FindNode(options, &game.tree.Item("A\\A.xarc|xrc#4"));
    ASSERT_EQ(r.end, FindEnd::Match);
    EXPECT_EQ(r.node->key(), "A\\A.xarc|xrc#3");
    EXPECT_EQ(game.tree.size(), nodes);
}

TEST(FindWalk, AStopRequestedMeanwhileEndsTheSearchSilently) {
    FindGame game;
    int runs = 0;
    game.services.onPendingEvents = [&] {
        if (++runs == 3) game.finder.RequestStop();
    };
    FindResult r = game.Find("zzz");
    EXPECT_EQ(r.end, FindEnd::Stopped);
    EXPECT_EQ(r.node, nullptr);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(game.Boxes().empty());
    EXPECT_FALSE(game.finder.running());
    EXPECT_TRUE(game.finder.stopRequested());

    // The next search starts with the request cleared.
    game.services.onPendingEvents = nullptr;
    r = game.Find("Roof");
    EXPECT_EQ(r.end, FindEnd::Match);
    EXPECT_FALSE(game.finder.stopRequested());
}

// Whatever the user does meanwhile, the walk never goes on from a node that went away.
TEST(FindWalk, EndsWhenTheTreeIsRebuiltUnderIt) {
    FindGame game;
    int runs = 0;
    game.services.onPendingEvents = [&] {
        if (++runs == 4) game.browser.OpenGame();
    };
    FindResult r = game.Find("zzz");
    EXPECT_EQ(r.end, FindEnd::Stopped);
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(game.browser.loadedTopFolder(), nullptr);
    EXPECT_TRUE(game.Boxes().empty());
}

TEST(FindWalk, RefusesToStartWhileASearchRuns) {
    FindGame game;
    FindResult inner;
    bool ran = false;
    game.services.onPendingEvents = [&] {
        EXPECT_TRUE(game.finder.running());
        if (ran) return;
        ran = true;
        inner = game.Find("Roof");
    };
    FindResult outer = game.Find("Roof");
    EXPECT_EQ(inner.end, FindEnd::Stopped);
    EXPECT_EQ(outer.end, FindEnd::Match);
}

TEST(FindWalk, PausesOnlyWhenAPauseIsDue) {
    FindGame game;
    game.Find("zzz");
    // After every node but the last, which ends the walk: all 13 but the start.
    EXPECT_EQ(game.services.pendingEventRuns, static_cast<int>(kPreOrder.size()) - 1);

    FindGame slow;
    slow.finder.SetPauseInterval(std::chrono::hours(1));
    slow.Find("zzz");
    EXPECT_EQ(slow.services.pendingEventRuns, 0);
}

TEST(FindWalk, TellsOfEachTopLevelFolderItStepsOnto) {
    FindGame game;
    Keys folders;
    game.finder.SetTopFolderObserver([&](const Node& folder) { folders.push_back(folder.text()); });
    game.Find("zzz");
    EXPECT_EQ(folders, (Keys{"Static", "A", "B", "C"}));

    folders.clear();
    game.Find("zzz", "C\\C.xarc|w.tm", FindDirection::Up);
    EXPECT_EQ(folders, (Keys{"C", "B", "A", "Static"}));
}

}  // namespace
}  // namespace orvane
