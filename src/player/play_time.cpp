/*
 * Formats two times as "elapsed / total", each cut down to whole seconds.
 */
#include "player/play_time.h"

#include <algorithm>
#include <cstdio>

namespace orvane {

namespace {

std::string Clock(std::int32_t ms) {
    // Negative times show as 0:00. For example, 3725000 ms is 3725 s: 1 hour, 62 % 60 = 2 minutes
    // and 5 seconds, so "1:02:05".
    const std::int32_t seconds = std::max<std::int32_t>(0, ms) / 1000;
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = seconds / 60 % 60;
    char text[32];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(hours),
                      static_cast<int>(minutes), static_cast<int>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(minutes),
                      static_cast<int>(seconds % 60));
    }
    return text;
}

}  // namespace

std::string PlayTimeText(std::int32_t elapsedMs, std::int32_t totalMs) {
    return Clock(elapsedMs) + " / " + Clock(totalMs);
}

}  // namespace orvane
