// Tests that need something of the machine: /dev/fuse, a sound server, a display, a tool that
// the setup script installs. On a developer's machine such a test skips with its reason when
// the thing is missing; in CI (the CI variable set) the machine is set up to have it, so a
// missing one fails the test instead of letting it pass unexercised.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvane::testkit {

// Whether the tests run in CI: the CI variable is set and not empty.
inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

}  // namespace orvane::testkit

// Ends the test: skipped with the reason, or failed with it in CI. The reason says what is
// missing; it may be a chain of parts joined by "<<".
#define SKIP_OR_FAIL_IN_CI(reason)                                                 \
    do {                                                                           \
        if (::orvane::testkit::InCi()) {                                           \
            GTEST_FAIL() << "missing in CI, where it must be present: " << reason; \
        }                                                                          \
        GTEST_SKIP() << reason;                                                    \
    } while (false)
