#pragma once

#include <vector>

#include "convert/xmg_decoder.h"    // ProgressFn
#include "platform/error_report.h"  // NoticeBoxes

namespace orvane {

class PlatformServices;

// A conversion's progress that lets the windows repaint now and then (they take no input
// meanwhile), so that a long conversion on the window's thread leaves no blank window.
ProgressFn RepaintingProgress(PlatformServices& services);

}  // namespace orvane
