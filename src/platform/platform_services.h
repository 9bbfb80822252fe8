#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QImage;

namespace orvane {

// The program's title: the caption of the main window and of boxes that have no title.
inline constexpr const char* kProgramTitle = "Orvane Viewer";

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageResult { Ok, Cancel, Yes, No, Retry };

// The answer of a box's first button: what a box answers where nobody is there to choose.
inline MessageResult FirstButton(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            return MessageResult::Yes;
        case MessageButtons::RetryCancel:
            return MessageResult::Retry;
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            break;
    }
    return MessageResult::Ok;
}

// A message box. Texts are in the game's 8-bit code page; an empty title shows the program's.
struct MessageRequest {
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

struct FontChoice {
    std::string name = "Courier New";
    double size = 9;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int charset = 0;
};

// Everything the program asks of the desktop. The window logic talks only to this interface;
// the Qt implementation serves the real program and a recording fake serves the tests.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    virtual MessageResult ShowMessage(const MessageRequest& request) = 0;
    virtual void Beep() = 0;
    // The save-file dialog (asks before overwriting): the chosen full path, or nothing when
    // the user cancelled.
    virtual std::optional<std::string> AskSaveFile(const std::string& proposedName) = 0;
    // The choose-font dialog; true when the user confirmed (font and colour replaced).
    virtual bool ChooseFont(FontChoice& font, std::uint32_t& colour) = 0;
    // Hands a file or folder (absolute local path) to the desktop's default application.
    virtual bool OpenWithDesktop(const std::string& localPath) = 0;
    // Whether the desktop has a default application for a type ("video/...").
    virtual bool HasDesktopApplication(const std::string& mimeType) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual void SetClipboardImage(const QImage& image) = 0;
    // Lets pending window events run (repaints before a box, the find walk).
    virtual void ProcessPendingEvents() = 0;
    virtual void SetBusyPointer(bool busy) = 0;
};

}  // namespace orvane
