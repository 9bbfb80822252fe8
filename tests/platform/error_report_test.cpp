// The error box that operations report their errors in.
#include "platform/error_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/game_error.h"
#include "base/result.h"
#include "platform/platform_services.h"
#include "testkit/fake_platform.h"

namespace orvane {
namespace {

TEST(ReportError, ShowsTheErrorInACriticalBoxTitledWithTheOperation) {
    struct Case {
        std::function<void()> raise;
        std::string text;
    };
    const std::vector<Case> cases = {
        // As an operation meets a file that is not there: the value's error, thrown once.
        {[] { (void)Result<int>(FileNotFoundError()).value(); }, "File not found (53)"},
        {[] { throw GameError(kDuplicateKey, "Key is not unique in collection"); },
         "Key is not unique in collection (35602)"},
        {[] { throw InvalidArgumentError(); }, "Invalid procedure call or argument (5)"},
    };
    for (const Case& c : cases) {
        testkit::FakePlatformServices services;
        try {
            c.raise();
        } catch (...) {
            ReportError(services, "OpenXrc");
        }
        ASSERT_EQ(services.messages.size(), 1u);
        const MessageRequest& box = services.messages[0];
        EXPECT_EQ(box.title, "Error: OpenXrc");
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, MessageIcon::Critical);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_EQ(services.pendingEventRuns, 1);  // the window repaints before the box
    }
}

}  // namespace
}  // namespace orvane
