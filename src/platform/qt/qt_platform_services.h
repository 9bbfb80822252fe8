#pragma once

#include <string>

#include "platform/platform_services.h"

class QWidget;

namespace orvane {

// Platform services of the real program: Qt's boxes and dialogs, the desktop's default
// applications, the clipboard.
class QtPlatformServices : public PlatformServices {
public:
    // Dialogs and boxes are owned by this window (may be set later, once it exists).
    void SetOwner(QWidget* owner) { owner_ = owner; }

    MessageResult ShowMessage(const MessageRequest& request) override;
    void Beep() override;
    SaveFileAnswer AskSaveFile(const SaveFileRequest& request) override;
    FontAnswer ChooseFont(const FontChoice& font, std::uint32_t colour) override;
    bool OpenWithDesktop(const std::string& localPath) override;
    bool HasDesktopApplication(const std::string& mimeType) override;
    void SetClipboardText(const std::string& text) override;
    void SetClipboardImage(const QImage& image) override;
    void ProcessPendingEvents() override;
    void LetWindowsRepaint() override;
    void SetBusyPointer(bool busy) override;

private:
    QWidget* owner_ = nullptr;
    bool busyPointer_ = false;
    std::string lastSaveFolder_;  // where the next save dialog starts when given no folder
};

}  // namespace orvane
