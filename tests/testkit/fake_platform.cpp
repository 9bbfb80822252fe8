/*
 * Gives FakePlatformServices scripted dialog answers. Each dialog call records what it was asked,
 * then takes the front of its answer queue, or falls back to a default when the queue is empty.
 * MessageLines turns the recorded message requests into "title: text" lines, using the program
 * title for any request whose title is empty.
 */
#include "testkit/fake_platform.h"

namespace orvane::testkit {

MessageResult FakePlatformServices::ShowMessage(const MessageRequest& request) {
    messages.push_back(request);
    if (!messageAnswers.empty()) {
        MessageResult answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    return FirstButton(request.buttons);
}

std::optional<std::string> FakePlatformServices::AskSaveFile(const std::string& proposedName) {
    proposedNames.push_back(proposedName);
    if (saveAnswers.empty()) return std::nullopt;
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

bool FakePlatformServices::ChooseFont(FontChoice& font, std::uint32_t& colour) {
    // An empty queue and an empty front entry both cancel the dialog. The empty entry is still
    // popped, so the next call sees the answer after it.
    if (fontAnswers.empty() || !fontAnswers.front()) {
        if (!fontAnswers.empty()) fontAnswers.pop_front();
        return false;
    }
    font = fontAnswers.front()->first;
    colour = fontAnswers.front()->second;
    fontAnswers.pop_front();
    return true;
}

bool FakePlatformServices::OpenWithDesktop(const std::string& localPath) {
    opened.push_back(localPath);
    return shellSucceeds;
}

std::vector<std::string> FakePlatformServices::MessageLines() const {
    std::vector<std::string> lines;
    for (const MessageRequest& m : messages) {
        lines.push_back((m.title.empty() ? std::string(kProgramTitle) : m.title) + ": " + m.text);
    }
    return lines;
}

}  // namespace orvane::testkit
