#pragma once

#include <cstdio>

#include "platform/notice.h"

namespace orvane::tool {

// What the game browser and the commands tell, without a window: one line on stderr each
// ("title: text", CR LF as "\n").
class ConsoleNotices final : public NoticeSink {
public:
    void Tell(const Notice& notice) override {
        std::fprintf(stderr, "%s\n", NoticeLine(notice).c_str());
    }
};

}  // namespace orvane::tool
