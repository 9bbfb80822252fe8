#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_services.h"

namespace orvane {

// Platform services without a desktop: answers from a script and records everything it was
// asked. The tests read the record; the command-line tool echoes each box to a stream and the
// fuzz targets ignore it.
class RecordingServices : public PlatformServices {
public:
    MessageResult ShowMessage(const MessageRequest& request) override;
    void Beep() override { ++beeps; }
    std::optional<std::string> AskSaveFile(const std::string& proposedName) override;
    bool ChooseFont(FontChoice& font, std::uint32_t& colour) override;
    bool OpenWithDesktop(const std::string& localPath) override;
    bool HasDesktopApplication(const std::string& mimeType) override {
        askedTypes.push_back(mimeType);
        return desktopHasApplications;
    }
    void SetClipboardText(const std::string& text) override { clipboardText = text; }
    // The picture itself needs QtGui, which this layer does not link; the count is kept.
    void SetClipboardImage(const QImage&) override { ++clipboardImages; }
    void ProcessPendingEvents() override {
        ++pendingEventRuns;
        if (onPendingEvents) onPendingEvents();
    }
    void SetBusyPointer(bool busy) override { busyPointer = busy; }

    // Scripted answers, used in order; a message box without one answers with its first
    // button, a save dialog or a font dialog without one is cancelled.
    std::deque<MessageResult> messageAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::deque<std::optional<std::pair<FontChoice, std::uint32_t>>> fontAnswers;
    bool shellSucceeds = true;
    bool desktopHasApplications = true;
    // Runs where a window's pending events would: what a user does meanwhile.
    std::function<void()> onPendingEvents;
    // When set, every box is also written there as one line: "title: text", CR LF as "\n".
    std::FILE* echo = nullptr;

    std::vector<MessageRequest> messages;
    std::vector<std::string> proposedNames;
    std::vector<std::string> opened;
    std::vector<std::string> askedTypes;
    std::string clipboardText;
    int clipboardImages = 0;
    int beeps = 0;
    int pendingEventRuns = 0;
    bool busyPointer = false;

    // "title: text" of every box, for compact assertions.
    std::vector<std::string> MessageLines() const;
};

// A box as one line: "title: text" (the program's title when the box has none), each CR LF in
// the text written as "\n".
std::string MessageLine(const MessageRequest& request);

}  // namespace orvane
