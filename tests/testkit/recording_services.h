#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/error_report.h"  // MessageLine
#include "platform/platform_services.h"

namespace orvane {

// Platform services without a desktop, for the tests: answers from a script and records
// everything it was asked.
class RecordingServices : public PlatformServices {
public:
    MessageResult ShowMessage(const MessageRequest& request) override;
    void Beep() override { ++beeps; }
    SaveFileAnswer AskSaveFile(const SaveFileRequest& request) override;
    FontAnswer ChooseFont(const FontChoice& font, std::uint32_t colour) override;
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
    void LetWindowsRepaint() override { ++repaintRuns; }
    void SetBusyPointer(bool busy) override { busyPointer = busy; }

    // Scripted answers, used in order; a message box without one answers with its first
    // button, a font dialog without one is cancelled. A save dialog without one is confirmed
    // with the proposed name inside saveFolder when that is set, and cancelled otherwise. An
    // answer that is not confirmed may carry the dialog's error code.
    std::deque<MessageResult> messageAnswers;
    std::deque<SaveFileAnswer> saveAnswers;
    std::deque<FontAnswer> fontAnswers;
    std::string saveFolder;  // ends in "/"
    bool shellSucceeds = true;
    bool desktopHasApplications = true;
    // Runs where the desktop would let pending window events run: what a user does meanwhile.
    std::function<void()> onPendingEvents;

    std::vector<MessageRequest> messages;
    std::vector<SaveFileRequest> saveRequests;
    std::vector<std::pair<FontChoice, std::uint32_t>> fontRequests;
    std::vector<std::string> opened;
    std::vector<std::string> askedTypes;
    std::string clipboardText;
    int clipboardImages = 0;
    int beeps = 0;
    int pendingEventRuns = 0;
    int repaintRuns = 0;
    bool busyPointer = false;

    // "title: text" of every box, for compact assertions.
    std::vector<std::string> MessageLines() const;
    // The names proposed to the save-file dialog, in order.
    std::vector<std::string> ProposedNames() const;
    // Confirms the next save-file dialog with this path.
    void AnswerSaveWith(const std::string& path);
};

}  // namespace orvane
