#pragma once

#include <exception>
#include <string>

#include "platform/notice.h"

namespace orvane {

class PlatformServices;

class GameError;
struct MessageRequest;

// A box as one line: "title: text" (the program's title when the box has none), each CR LF in
// the text written as "\n".
std::string MessageLine(const MessageRequest& request);

// The box a notice is shown as (one "OK" button).
MessageRequest BoxOf(const Notice& notice);
// Shows a notice as its box, once the window has drawn what it was doing.
void ShowNotice(PlatformServices& services, const Notice& notice);

// Shows each notice as its box when it comes: the window's sink.
class NoticeBoxes final : public NoticeSink {
public:
    explicit NoticeBoxes(PlatformServices& services) : services_(services) {}
    void Tell(const Notice& notice) override { ShowNotice(services_, notice); }
    void TellAll(const std::vector<Notice>& notices) {
        for (const Notice& notice : notices) Tell(notice);
    }

private:
    PlatformServices& services_;
};

// The error box: "Error: " + operation as title, the description and number as text.
void ReportError(PlatformServices& services, const std::string& operation,
                 std::exception_ptr error = std::current_exception());
void ReportError(PlatformServices& services, const std::string& operation, const GameError& error);

// The error an exception carries, as the box shows it: a GameError as it is, running out of
// memory and other faults under their own numbers.
GameError ErrorOf(std::exception_ptr error);

// The box's text for an error: its description, then its number in brackets.
std::string ErrorText(const GameError& error);

}  // namespace orvane
