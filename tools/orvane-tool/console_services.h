#pragma once

#include "platform/platform_services.h"

namespace orvane::tool {

// Platform services without a window: every message box becomes one line on stderr
// ("title: text", CR LF as "\n") and answers with its first button; dialogs are cancelled.
class ConsoleServices : public PlatformServices {
public:
    MessageResult ShowMessage(const MessageRequest& request) override;
    void Beep() override {}
    std::optional<std::string> AskSaveFile(const std::string&) override { return std::nullopt; }
    bool ChooseFont(FontChoice&, std::uint32_t&) override { return false; }
    bool OpenWithDesktop(const std::string&) override { return false; }
    void SetClipboardText(const std::string&) override {}
    void SetClipboardImage(const QImage&) override {}
    void ProcessPendingEvents() override {}
    void SetBusyPointer(bool) override {}
};

}  // namespace orvane::tool
