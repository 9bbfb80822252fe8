/*
 * Checks PlayTimeText on millisecond counts: seconds are truncated (3999 ms shows 0:03), an hour
 * field appears from 3600000 ms on, and a negative elapsed with a 500 ms total shows 0:00 / 0:00.
 */
#include "player/play_time.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(PlayTime, WholeSecondsAsMinutesAndSecondsHoursFromAnHourOn) {
    struct Case {
        std::int32_t elapsed, total;
        const char* text;
    };
    for (const Case& c :
         {Case{0, 0, "0:00 / 0:00"}, Case{3999, 12000, "0:03 / 0:12"},
          Case{59999, 61000, "0:59 / 1:01"}, Case{600000, 3599999, "10:00 / 59:59"},
          Case{3600000, 3725000, "1:00:00 / 1:02:05"}, Case{-5, 500, "0:00 / 0:00"}}) {
        EXPECT_EQ(PlayTimeText(c.elapsed, c.total), c.text) << c.elapsed << " " << c.total;
    }
}

}  // namespace
}  // namespace orvane
