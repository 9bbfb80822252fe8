// Result: a value or the error that says why there is none.
#include "base/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvane {
namespace {

// Both the error and the plain string convert on their own into Result<std::string>, so each
// branch returns without naming the Result type.
Result<std::string> Named(bool present) {
    if (!present) return FileNotFoundError("/game/x.xarc");
    return std::string("x.xarc");
}

// value_or gives the held value when there is one and gives the fallback only for an error. The
// error keeps both its number and its formatted description.
TEST(Result, HoldsAValueOrTheErrorThatSaysWhy) {
    Result<std::string> found = Named(true);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(static_cast<bool>(found));
    EXPECT_EQ(*found, "x.xarc");
    EXPECT_EQ(found->size(), 6u);
    EXPECT_EQ(found.value_or("none"), "x.xarc");

    Result<std::string> missing = Named(false);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().number(), kFileNotFound);
    EXPECT_EQ(missing.error().description(), "File not found: /game/x.xarc");
    EXPECT_EQ(missing.value_or("none"), "none");
}

TEST(Result, ValueOfAnErrorThrowsThatError) {
    // At an operation's edge value() turns the outcome back into the exception it stands for.
    Result<int> failed = GameError(kMalformedFile, "bad header", "OpenXarc");
    try {
        (void)failed.value();
        FAIL() << "value() of an error returned";
    } catch (const GameError& error) {
        EXPECT_EQ(error.number(), kMalformedFile);
        EXPECT_EQ(error.source(), "OpenXarc");
    }
    // A Result<void> made from an error holds no value and throws. A default-constructed one
    // counts as success, so its value() returns without throwing.
    Result<void> refused = FileNotFoundError();
    EXPECT_FALSE(refused.has_value());
    EXPECT_THROW(refused.value(), GameError);
    EXPECT_NO_THROW(Result<void>().value());
}

TEST(Result, MovesItsValueOut) {
    // value() on an rvalue Result moves the move-only unique_ptr out, which a copy could not do.
    Result<std::unique_ptr<int>> held = std::make_unique<int>(7);
    std::unique_ptr<int> taken = std::move(held).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
}

}  // namespace
}  // namespace orvane
