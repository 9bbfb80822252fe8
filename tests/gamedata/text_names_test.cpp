// Names for text keys that clash: the renaming rule, kept cheap for many records of one name
// and exact when keys become free again.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "gamedata/xrc_common.h"
#include "testkit/game_session.h"
#include "testkit/resource_tree_games.h"

namespace orvane {
namespace {

using xrc_common::TextNames;

std::string Folded(std::string key) {
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return key;
}

std::string KeyOf(const std::string& name) {
    return "K|" + name + ".txt";
}

// A key space standing in for the tree: keys taken ignoring letter case.
struct Keys {
    std::set<std::string> taken;
    int tries = 0;

    bool Has(const std::string& key) const { return taken.count(Folded(key)) != 0; }
    void Take(const std::string& key) { taken.insert(Folded(key)); }
    void Free(const std::string& key) { taken.erase(Folded(key)); }

    // What place() does in the loaders: answers false for a taken key.
    std::function<bool(const std::string&)> Placer(std::string& placed) {
        return [this, &placed](const std::string& name) {
            ++tries;
            if (Has(KeyOf(name))) return false;
            Take(KeyOf(name));
            placed = name;
            return true;
        };
    }
};

// The candidates for a name that does not end in 2 to 8, written out independently of the
// loader's stepping: the name, then a last digit 2 to 9, then a "9" kept and a new digit 2 to
// 9, and so on.
std::string Candidate(const std::string& name, int i) {
    if (i == 0) return name;
    return name + std::string(static_cast<std::size_t>((i - 1) / 8), '9') +
           static_cast<char>('2' + (i - 1) % 8);
}

// The rule itself (checked against its own table below), walked from the start every time:
// the first candidate whose key is free.
std::string FirstFree(const Keys& keys, std::string name) {
    while (keys.Has(KeyOf(name))) name = xrc_common::NextTextName(name);
    return name;
}

TEST(TextNames, StepTheLastDigitFromTwoToNineThenAppendATwo) {
    const std::pair<const char*, const char*> steps[] = {
        {"", "2"},
        {"Intro", "Intro2"},
        {"Intro2", "Intro3"},
        {"Intro8", "Intro9"},
        {"Intro9", "Intro92"},
        {"Line1", "Line12"},
        {"A0", "A02"},
        {"x99", "x992"},
    };
    for (const auto& [name, next] : steps) EXPECT_EQ(xrc_common::NextTextName(name), next) << name;
    EXPECT_EQ(Candidate("Intro", 9), "Intro92");  // the model agrees with the table
    EXPECT_EQ(Candidate("Intro", 17), "Intro992");
}

TEST(TextNames, FollowTheRenamingRule) {
    Keys keys;
    keys.Take("K|Clash.TXT");  // a member of that name
    TextNames names(KeyOf);
    std::vector<std::string> placed;
    for (const char* name : {"Intro", "Intro", "Intro", "Line9", "Line9", "Line1", "Line1", "Line8",
                             "Line8", "Line8", "Clash", "", ""}) {
        std::string got;
        names.Place(name, keys.Placer(got));
        placed.push_back(got);
    }
    EXPECT_EQ(placed,
              (std::vector<std::string>{"Intro", "Intro2", "Intro3", "Line9", "Line92", "Line1",
                                        "Line12", "Line8", "Line93", "Line94", "Clash2", "", "2"}));
}

// Thousands of records of one name: each candidate is tried once, not once per record.
TEST(TextNames, TryEachCandidateOnceForManyRecordsOfOneName) {
    Keys keys;
    TextNames names(KeyOf);
    std::string got;
    for (int i = 0; i < 3000; ++i) {
        names.Place("Intro", keys.Placer(got));
        ASSERT_EQ(got, Candidate("Intro", i));
    }
    EXPECT_EQ(keys.tries, 3000);
}

// Names grow with every eight records that share them, so a load tries a bounded number of
// candidates for each name, however long the name itself is.
TEST(TextNames, GiveUpOnANameOnlyAfterTryingItsCandidates) {
    Keys keys;
    TextNames names(KeyOf);
    std::string got;
    std::size_t placed = 0;
    while (placed <= TextNames::kMostCandidates && names.Place("Intro", keys.Placer(got))) ++placed;
    EXPECT_EQ(placed, TextNames::kMostCandidates);
    EXPECT_EQ(got, Candidate("Intro", static_cast<int>(placed) - 1));
    EXPECT_FALSE(names.Place("Intro", keys.Placer(got)));  // spent for the rest of the load
    keys.Free(KeyOf("Intro"));
    names.Freed(KeyOf("Intro"));
    EXPECT_TRUE(names.Place("Intro", keys.Placer(got)));  // a freed key is still offered
    EXPECT_EQ(got, "Intro");
    EXPECT_TRUE(names.Place("Other", keys.Placer(got)));
}

TEST(TextNames, OfferKeysThatAreFreeAgainFirst) {
    Keys keys;
    TextNames names(KeyOf);
    std::string got;
    for (int i = 0; i < 4; ++i) names.Place("Intro", keys.Placer(got));  // Intro to Intro4
    keys.Free("K|intro2.TXT");
    names.Freed("K|intro2.TXT");
    keys.Free("K|Intro3.txt");
    names.Freed("K|Intro3.txt");
    keys.Take("K|Intro3.txt");  // taken by something else before the next record
    names.Freed("K|Unrelated.txt");
    names.Place("Intro", keys.Placer(got));
    EXPECT_EQ(got, "Intro2");
    names.Place("Intro", keys.Placer(got));
    EXPECT_EQ(got, "Intro5");
}

// Any mix of records, keys taken by others and keys freed gives what the rule gives when every
// record walks its candidates from the start.
TEST(TextNames, AgreeWithTheRuleThroughRandomLoads) {
    std::mt19937 random(20240611);
    const std::vector<std::string> bases = {"Intro", "Line8", "Line9", "A2", "", "intro"};
    for (int load = 0; load < 50; ++load) {
        Keys keys;
        TextNames names(KeyOf);
        std::vector<std::string> takenKeys;
        for (int step = 0; step < 300; ++step) {
            int action = static_cast<int>(random() % 10);
            const std::string& base = bases[random() % bases.size()];
            if (action < 6) {
                std::string expected = FirstFree(keys, base), got;
                names.Place(base, keys.Placer(got));
                ASSERT_EQ(got, expected) << "load " << load << " step " << step;
                takenKeys.push_back(KeyOf(got));
            } else if (action < 8 && !takenKeys.empty()) {
                std::size_t at = random() % takenKeys.size();
                keys.Free(takenKeys[at]);
                names.Freed(takenKeys[at]);
                takenKeys.erase(takenKeys.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                std::string other = base;
                for (int n = static_cast<int>(random() % 4); n > 0; --n) {
                    other = xrc_common::NextTextName(other);
                }
                if (!keys.Has(KeyOf(other))) {
                    keys.Take(KeyOf(other));
                    takenKeys.push_back(KeyOf(other));
                }
            }
        }
    }
}

// In a load, a take-over that removes an earlier record with its texts frees their keys: the
// next record of that name gets the first free key again.
TEST(TextNames, AKeyFreedByATakeOverIsUsedAgain) {
    using testkit::Record;
    using testkit::xrcdata::AtEight;
    using testkit::xrcdata::Counted;
    using testkit::xrcdata::InlineText;
    testkit::GameSession game(/*fileMode=*/false);
    std::vector<testkit::Member> members = testkit::WriteFolderA(
        game,
        {Record(32, 0, "Holder", Counted("m.dat"), {Record(13, 4, "Intro", InlineText("one"))}),
         Record(13, 4, "Intro", InlineText("two")), Record(11, 4, "Taker", AtEight("m.dat")),
         Record(13, 4, "Intro", InlineText("three")), Record(13, 4, "Intro", InlineText("four"))},
        {{"m.dat", "m"}});
    game.Expand("A\\A.xarc");
    EXPECT_TRUE(game.Boxes().empty());
    EXPECT_EQ(testkit::Subtree(game.tree, "A\\A.xarc"),
              testkit::WithMemberTags(R"(A\\A.xarc|Intro2.txt ; Intro ; Text ;  ; two ; -
A\\A.xarc|m.dat ; Taker ; File ;  ; {m.dat} ; -
A\\A.xarc|Intro.txt ; Intro ; Text ;  ; three ; -
A\\A.xarc|Intro3.txt ; Intro ; Text ;  ; four ; -
)",
                                      members));
}

// Record names may run to 32,767 bytes; two texts of such a name get keys like any other, and
// the records after them load, in both view modes.
TEST(TextNames, LongRecordNamesLoadLikeShortOnes) {
    using testkit::Record;
    using testkit::xrcdata::Counted;
    using testkit::xrcdata::InlineText;
    const std::string longName(32767, 'L');
    for (bool fileMode : {true, false}) {
        SCOPED_TRACE(fileMode ? "file mode" : "script mode");
        testkit::GameSession game(fileMode);
        testkit::WriteFolderA(
            game,
            {Record(13, 4, longName, InlineText("one")), Record(13, 4, longName, InlineText("two")),
             Record(29, 0, "Cap", Counted("after")), Record(13, 4, "Later", InlineText("three"))});
        game.Expand("A\\A.xarc");
        EXPECT_TRUE(game.Boxes().empty()) << game.Boxes().front().substr(0, 200);
        EXPECT_EQ(game.tree.Item("A\\A.xarc|" + longName + ".txt").tag(), "one");
        EXPECT_EQ(game.tree.Item("A\\A.xarc|" + longName + "2.txt").tag(), "two");
        EXPECT_EQ(game.tree.Item("A\\A.xarc|Later.txt").tag(), "three");
    }
}

// Past the candidates a load tries for one name, records of that name get no text node; the
// load goes on and then reports the first record it gave up on.
TEST(TextNames, ALoadGoesOnPastANameWhoseCandidatesAreSpentAndReportsIt) {
    using testkit::Record;
    using testkit::xrcdata::InlineText;
    std::vector<testkit::XrcRecordLayout> records(TextNames::kMostCandidates + 2,
                                                  Record(13, 4, "T", InlineText("same")));
    records.push_back(Record(13, 4, "Last", InlineText("last")));
    testkit::GameSession game(/*fileMode=*/true);
    testkit::WriteFolderA(game, records);
    game.Expand("A\\A.xarc");
    ASSERT_EQ(game.Boxes().size(), 1u);
    const std::string box = game.Boxes().front();
    EXPECT_EQ(box.rfind("Error: ReadXrc: ", 0), 0u) << box;
    EXPECT_NE(box.find("A.xarc at offset "), std::string::npos) << box;
    EXPECT_NE(box.find("record \"T\""), std::string::npos) << box;
    EXPECT_NE(box.find("(and the texts of 1 more record) (1001)"), std::string::npos) << box;
    EXPECT_EQ(game.tree.Item("A\\A.xarc").children(),
              static_cast<int>(TextNames::kMostCandidates) + 1);
    EXPECT_EQ(game.tree.Item("A\\A.xarc|Last.txt").tag(), "last");
    EXPECT_FALSE(game.host.busy);
}

}  // namespace
}  // namespace orvane
