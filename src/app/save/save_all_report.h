#pragma once

#include <optional>

#include "platform/platform_services.h"

namespace orvane {

struct SaveAllSummary;

// How many failed entries the one box after a Save All Files names; the rest are counted.
inline constexpr int kFailuresNamed = 5;

// The one box a Save All Files run ends with when something went wrong: the folder refused
// files (the walk stopped there), or entries failed (the walk went on); nothing otherwise.
std::optional<MessageRequest> SaveAllReport(const SaveAllSummary& summary);

}  // namespace orvane
