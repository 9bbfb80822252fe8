#pragma once

#include <cstdio>

#include "platform/recording_services.h"

namespace orvane::tool {

// Platform services without a window: every message box becomes one line on stderr
// ("title: text", CR LF as "\n") and answers with its first button; dialogs are cancelled.
class ConsoleServices : public RecordingServices {
public:
    ConsoleServices() { echo = stderr; }
};

}  // namespace orvane::tool
