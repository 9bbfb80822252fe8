#include "memory_budget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvane::mount {
namespace {

using ::testing::ElementsAre;

TEST(MemoryBudget, TheLeastRecentlyUsedGoFirstAndKeptOnesStay) {
    MemoryBudget budget(100);
    budget.Put("a", 40);
    budget.Put("b", 40);
    budget.Put("c", 40);
    budget.Touch("a");  // b is now the oldest
    EXPECT_EQ(budget.used(), 120u);
    EXPECT_THAT(budget.TakeOverflow([](const std::string&) { return false; }), ElementsAre("b"));
    EXPECT_EQ(budget.used(), 80u);

    budget.Put("d", 50);  // c, a, d: c and a would go, but c is kept
    EXPECT_THAT(budget.TakeOverflow([](const std::string& id) { return id == "c"; }),
                ElementsAre("a"));
    EXPECT_EQ(budget.used(), 90u);
    EXPECT_FALSE(budget.Holds("a"));

    // Putting an item again changes its size and makes it the newest.
    budget.Put("c", 10);
    EXPECT_EQ(budget.used(), 60u);
    budget.Erase("d");
    EXPECT_EQ(budget.used(), 10u);
    EXPECT_THAT(budget.TakeOverflow([](const std::string&) { return false; }), ElementsAre());
}

}  // namespace
}  // namespace orvane::mount
