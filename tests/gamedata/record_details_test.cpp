/*
 * Checks that RecordDetails gives a node's text and key, then its tag twice, once as printable
 * characters and once as hex bytes, with CRLF breaks and blank lines between the parts. Empty,
 * mixed-byte and 5000-byte tags are covered.
 */
#include "gamedata/record_details.h"

#include <gtest/gtest.h>

#include "gamedata/node_tree.h"

namespace orvane {
namespace {

struct DetailsCase {
    std::string tag;
    std::string printable;
    std::string hex;
};

class RecordDetailsTest : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(RecordDetailsTest, ShowsTextKeyAndBothRenderingsOfTheBytes) {
    NodeTree tree;
    Node* node = tree.Add(nullptr, Relation::Child, "A\\A.xarc|xrc#7", "Marker", "System");
    tree.SetTag(node, GetParam().tag);
    EXPECT_EQ(RecordDetails(*node), "Marker\r\nA\\A.xarc|xrc#7\r\n\r\n" + GetParam().printable +
                                        "\r\n\r\n" + GetParam().hex + "\r\n");
}

// The cases show bytes from space to '~' printing as themselves and newline, 0x1F, 0x7F, 0xFF and
// NUL as dots.
INSTANTIATE_TEST_SUITE_P(
    Tags, RecordDetailsTest,
    ::testing::Values(DetailsCase{"", "", ""},
                      DetailsCase{std::string("AB\n\x7F\xFF", 5), "AB...", "41 42 0A 7F FF "},
                      DetailsCase{std::string(" \x1F~\0", 4), " .~.", "20 1F 7E 00 "}));

TEST(RecordDetails, KeepsEveryByteOfALongRecord) {
    NodeTree tree;
    Node* node = tree.Add(nullptr, Relation::Child, "k", "Big", "System");
    tree.SetTag(node, std::string(5000, 'x'));
    std::string details = RecordDetails(*node);
    EXPECT_NE(details.find(std::string(5000, 'x') + "\r\n"), std::string::npos);
    // Each tag byte takes three hex characters, giving 15000, plus four for the two CRLFs between
    // renderings and two for the final one.
    EXPECT_EQ(details.size(), std::string("Big\r\nk\r\n\r\n").size() + 5000 + 4 + 15000 + 2);
}

}  // namespace
}  // namespace orvane
