#pragma once

#include <QImage>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_services.h"

namespace orvane::testkit {

// Platform services for tests: answers from a script, records everything it was asked.
class FakePlatformServices : public PlatformServices {
public:
    MessageResult ShowMessage(const MessageRequest& request) override;
    void Beep() override { ++beeps; }
    std::optional<std::string> AskSaveFile(const std::string& proposedName) override;
    bool ChooseFont(FontChoice& font, std::uint32_t& colour) override;
    bool OpenWithDesktop(const std::string& localPath) override;
    void SetClipboardText(const std::string& text) override { clipboardText = text; }
    void SetClipboardImage(const QImage& image) override { clipboardImage = image; }
    void ProcessPendingEvents() override { ++pendingEventRuns; }
    void SetBusyPointer(bool busy) override { busyPointer = busy; }

    // Scripted answers, used in order; a message box without one answers with its first
    // button, a save dialog without one is cancelled.
    std::deque<MessageResult> messageAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::deque<std::optional<std::pair<FontChoice, std::uint32_t>>> fontAnswers;
    bool shellSucceeds = true;

    std::vector<MessageRequest> messages;
    std::vector<std::string> proposedNames;
    std::vector<std::string> opened;
    std::string clipboardText;
    QImage clipboardImage;
    int beeps = 0;
    int pendingEventRuns = 0;
    bool busyPointer = false;

    // "title: text" of every box, for compact assertions.
    std::vector<std::string> MessageLines() const;
};

}  // namespace orvane::testkit
