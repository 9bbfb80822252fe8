// What is read of the entry behind a node: the stereo probe of a sound node.
#include "gamedata/entry_data.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/game_files.h"
#include "gamedata/node_tree.h"
#include "testkit/game_dir.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using testkit::GameDir;

// The probe starts where the node's entry does: at a member's tag offset, at a loose file's
// first byte. Seven bytes that read as a mono header sit before a stereo one, so that reading
// from the wrong place gives the other answer.
TEST(IsStereo, ProbesTheEntryWhereItsNodeSaysAndIsFalseWithoutItsFile) {
    GameDir dir;
    const std::string bytes =
        "a\0 9 0 "s + "Sound name\0 88200 1 1 1 0 0 "s + std::string(120, 'x');
    dir.Write("Intro/Intro.xarc", bytes);
    dir.Write("Intro/xarc/s.iss", bytes);
    dir.Write("Intro/xarc/short.iss", "Sound name\0 88200"s);
    GameLocation location{dir.path(), {}, ""};
    NodeTree tree;
    Node* member = tree.Add(nullptr, Relation::Child, "Intro\\Intro.xarc|s.isn", "member");
    tree.SetTag(member, "7 200\0"s);
    Node* loose = tree.Add(nullptr, Relation::Child, "Intro\\xarc\\s.iss", "loose");
    Node* missing = tree.Add(nullptr, Relation::Child, "Intro\\xarc\\gone.iss", "gone");
    Node* shortHeader = tree.Add(nullptr, Relation::Child, "Intro\\xarc\\short.iss", "short");

    EXPECT_TRUE(IsStereo(location, *member).value());
    EXPECT_FALSE(IsStereo(location, *loose).value());
    EXPECT_FALSE(IsStereo(location, *missing).value());
    // A header without the field is the probe's error, handed back rather than thrown.
    Result<bool> unanswered = IsStereo(location, *shortHeader);
    ASSERT_FALSE(unanswered.has_value());
    EXPECT_EQ(unanswered.error().number(), kMalformedFile);
}

}  // namespace
}  // namespace orvane
