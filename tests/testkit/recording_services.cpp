/*
 * Answers the program's platform requests from scripted queues and records each request for
 * assertions. Each answer method pops the front of its queue while entries remain. Otherwise a
 * message box takes its first button, a font dialog gets a default FontAnswer, and a save dialog
 * is confirmed into saveFolder or left as a default answer.
 */
#include "testkit/recording_services.h"

namespace orvane {

namespace {

std::string Title(const MessageRequest& request) {
    return request.title.empty() ? std::string(kProgramTitle) : request.title;
}

}  // namespace

MessageResult RecordingServices::ShowMessage(const MessageRequest& request) {
    messages.push_back(request);
    if (!messageAnswers.empty()) {
        MessageResult answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    return FirstButton(request.buttons);
}

SaveFileAnswer RecordingServices::AskSaveFile(const SaveFileRequest& request) {
    saveRequests.push_back(request);
    SaveFileAnswer answer;
    if (!saveAnswers.empty()) {
        answer = saveAnswers.front();
        saveAnswers.pop_front();
    } else if (!saveFolder.empty()) {
        answer.confirmed = true;
        answer.path = saveFolder + request.fileName;
        answer.filterIndex = request.filterIndex;
        answer.flags = request.flags;
    }
    return answer;
}

FontAnswer RecordingServices::ChooseFont(const FontChoice& font, std::uint32_t colour) {
    // The request is recorded before the queue is checked, so it is counted even when the dialog
    // ends up cancelled.
    fontRequests.emplace_back(font, colour);
    if (fontAnswers.empty()) return {};
    FontAnswer answer = fontAnswers.front();
    fontAnswers.pop_front();
    return answer;
}

bool RecordingServices::OpenWithDesktop(const std::string& localPath) {
    opened.push_back(localPath);
    return shellSucceeds;
}

std::vector<std::string> RecordingServices::MessageLines() const {
    std::vector<std::string> lines;
    for (const MessageRequest& m : messages) lines.push_back(Title(m) + ": " + m.text);
    return lines;
}

std::vector<std::string> RecordingServices::ProposedNames() const {
    std::vector<std::string> names;
    for (const SaveFileRequest& request : saveRequests) names.push_back(request.fileName);
    return names;
}

void RecordingServices::AnswerSaveWith(const std::string& path) {
    SaveFileAnswer answer;
    answer.confirmed = true;
    answer.path = path;
    // The scripted answer carries these two flags, and its filterIndex stays at its default.
    answer.flags = kOverwritePrompt | kHideReadOnly;
    saveAnswers.push_back(answer);
}

}  // namespace orvane
