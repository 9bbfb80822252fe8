/*
 * Each call appends its arguments to a public record and, where an answer is needed, pops the
 * front of the matching queue. An empty queue falls back to a fixed answer: the first button, a
 * cancelled save dialog or no font.
 */
#include "platform/recording_services.h"

namespace orvane {

namespace {

std::string Title(const MessageRequest& request) {
    return request.title.empty() ? std::string(kProgramTitle) : request.title;
}

}  // namespace

std::string MessageLine(const MessageRequest& request) {
    std::string text;
    for (std::size_t i = 0; i < request.text.size(); ++i) {
        // Only the pair CR LF becomes the two characters backslash and n; a lone CR or LF is
        // copied as it is.
        if (request.text[i] == '\r' && i + 1 < request.text.size() && request.text[i + 1] == '\n') {
            text += "\\n";
            ++i;
        } else {
            text.push_back(request.text[i]);
        }
    }
    return Title(request) + ": " + text;
}

MessageResult RecordingServices::ShowMessage(const MessageRequest& request) {
    messages.push_back(request);
    if (echo != nullptr) std::fprintf(echo, "%s\n", MessageLine(request).c_str());
    if (!messageAnswers.empty()) {
        MessageResult answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    return FirstButton(request.buttons);
}

std::optional<std::string> RecordingServices::AskSaveFile(const std::string& proposedName) {
    proposedNames.push_back(proposedName);
    if (saveAnswers.empty()) return std::nullopt;
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

bool RecordingServices::ChooseFont(FontChoice& font, std::uint32_t& colour) {
    if (fontAnswers.empty()) return false;
    auto answer = fontAnswers.front();
    fontAnswers.pop_front();
    // A queued nullopt cancels this one dialog and leaves font and colour untouched.
    if (!answer) return false;
    font = answer->first;
    colour = answer->second;
    return true;
}

bool RecordingServices::OpenWithDesktop(const std::string& localPath) {
    opened.push_back(localPath);
    return shellSucceeds;
}

std::vector<std::string> RecordingServices::MessageLines() const {
    std::vector<std::string> lines;
    // Unlike MessageLine, this keeps the text as it is, CR LF included.
    for (const MessageRequest& m : messages) lines.push_back(Title(m) + ": " + m.text);
    return lines;
}

}  // namespace orvane
