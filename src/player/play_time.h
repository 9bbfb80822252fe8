#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// The player's time display, "0:03 / 0:12": whole seconds elapsed and in all, as minutes and
// seconds ("1:02:05" from an hour on).
std::string PlayTimeText(std::int32_t elapsedMs, std::int32_t totalMs);

}  // namespace orvane
