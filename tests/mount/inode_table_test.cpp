#include "inode_table.h"

#include <gtest/gtest.h>

namespace orvane::mount {
namespace {

TEST(InodeTable, APathKeepsItsNumberUntilEveryLookUpIsForgotten) {
    InodeTable table;
    const std::uint64_t cellar = table.LookUp(ChildPath("Intro", "Cellar"));
    EXPECT_NE(cellar, InodeTable::kRoot);
    EXPECT_EQ(table.LookUp("Intro/Cellar"), cellar);
    EXPECT_EQ(table.PathOf(cellar), "Intro/Cellar");

    table.Forget(cellar, 1);
    EXPECT_EQ(table.PathOf(cellar), "Intro/Cellar");  // looked up twice
    table.Forget(cellar, 1);
    EXPECT_EQ(table.PathOf(cellar), std::nullopt);

    // A number is never given again: the kernel may still name the old one in a late request.
    const std::uint64_t again = table.LookUp("Intro/Cellar");
    EXPECT_NE(again, cellar);
    table.Forget(again, 5);  // more than were looked up
    EXPECT_EQ(table.PathOf(again), std::nullopt);

    table.Forget(InodeTable::kRoot, 1);
    EXPECT_EQ(table.PathOf(InodeTable::kRoot), "");
    EXPECT_EQ(ChildPath("", "Intro"), "Intro");
    EXPECT_EQ(table.size(), 1u);
}

}  // namespace
}  // namespace orvane::mount
