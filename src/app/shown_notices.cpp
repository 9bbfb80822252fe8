/*
 * Returns a progress callback that ignores the percent and lets the windows repaint at most once
 * every 50 ms; every copy of the callback shares one timestamp, and services is held by reference,
 * so it must outlive the callback.
 */
#include "app/shown_notices.h"

#include <chrono>
#include <memory>

#include "platform/error_report.h"
#include "platform/platform_services.h"

namespace orvane {

namespace {

// How often the windows repaint during a long conversion.
constexpr std::chrono::milliseconds kRepaintInterval{50};

}  // namespace

ProgressFn RepaintingProgress(PlatformServices& services) {
    // The shared timestamp starts at the clock's epoch, so the first call normally repaints.
    auto repainted = std::make_shared<std::chrono::steady_clock::time_point>();
    return [&services, repainted](int) {
        const auto now = std::chrono::steady_clock::now();
        if (now - *repainted < kRepaintInterval) return;
        *repainted = now;
        services.LetWindowsRepaint();
    };
}

}  // namespace orvane
