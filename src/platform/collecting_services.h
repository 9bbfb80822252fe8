#pragma once

#include <utility>
#include <vector>

#include "platform/platform_services.h"

namespace orvane {

// Forwards everything to the services it wraps but message boxes, which it keeps instead of
// showing: a long walk collects what its steps would have said, one box each, and says it once
// at its end. A kept box answers with its first button, as the box confirmed at once would.
class CollectingServices : public PlatformServices {
public:
    explicit CollectingServices(PlatformServices& shown) : shown_(shown) {}

    // The boxes kept since the last call.
    std::vector<MessageRequest> Take() { return std::exchange(kept_, {}); }

    MessageResult ShowMessage(const MessageRequest& request) override;
    void Beep() override { shown_.Beep(); }
    SaveFileAnswer AskSaveFile(const SaveFileRequest& request) override {
        return shown_.AskSaveFile(request);
    }
    FontAnswer ChooseFont(const FontChoice& font, std::uint32_t colour) override {
        return shown_.ChooseFont(font, colour);
    }
    bool OpenWithDesktop(const std::string& localPath) override {
        return shown_.OpenWithDesktop(localPath);
    }
    bool HasDesktopApplication(const std::string& mimeType) override {
        return shown_.HasDesktopApplication(mimeType);
    }
    void SetClipboardText(const std::string& text) override { shown_.SetClipboardText(text); }
    void SetClipboardImage(const QImage& image) override { shown_.SetClipboardImage(image); }
    void ProcessPendingEvents() override { shown_.ProcessPendingEvents(); }
    void LetWindowsRepaint() override { shown_.LetWindowsRepaint(); }
    void SetBusyPointer(bool busy) override { shown_.SetBusyPointer(busy); }

private:
    PlatformServices& shown_;
    std::vector<MessageRequest> kept_;
};

}  // namespace orvane
