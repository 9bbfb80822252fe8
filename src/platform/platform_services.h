#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// One entry of a save dialog's type list: "All Files (*.*)" and "*.*".
struct FileFilter {
    std::string description;
    std::string patterns;  // ";" between patterns
};

// Options of the save-file dialog, as bits.
enum SaveFileFlag : int {
    kOverwritePrompt = 0x2,  // ask before replacing an existing file
    kHideReadOnly = 0x4,     // no read-only check box
};

// The save-file dialog's arguments. Names and paths are local file names (UTF-8).
struct SaveFileRequest {
    std::string fileName;  // the proposed name
    std::vector<FileFilter> filters;
    int filterIndex = 1;        // counting from 1
    std::string initialFolder;  // "" lets the dialog choose
    std::string title;          // "" gives the dialog's own title
    std::string defaultExtension;
    int flags = 0;
};

// What a common dialog gave back. errorCode is 0 unless the dialog itself failed; a cancel is
// confirmed == false with errorCode 0.
struct SaveFileAnswer {
    bool confirmed = false;
    std::string path;  // the chosen full path
    int filterIndex = 1;
    int flags = 0;
    int errorCode = 0;
};

struct FontAnswer {
    bool confirmed = false;
    FontChoice font;
    std::uint32_t colour = 0;  // 0x00BBGGRR
    int errorCode = 0;
};

// Everything the program asks of the desktop. The window logic talks only to this interface;
// the Qt implementation serves the real program and a recording fake serves the tests.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    virtual MessageResult ShowMessage(const MessageRequest& request) = 0;
    virtual void Beep() = 0;
    // The modal save-file dialog, owned by the main window.
    virtual SaveFileAnswer AskSaveFile(const SaveFileRequest& request) = 0;
    // The modal choose-font dialog (face, size, style, underline, strikeout, colour), starting
    // from the font and colour given.
    virtual FontAnswer ChooseFont(const FontChoice& font, std::uint32_t colour) = 0;
    // Hands a file or folder (absolute local path) to the desktop's default application.
    virtual bool OpenWithDesktop(const std::string& localPath) = 0;
    // Whether the desktop has a default application for a type ("video/...").
    virtual bool HasDesktopApplication(const std::string& mimeType) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual void SetClipboardImage(const QImage& image) = 0;
    // Lets pending window events run (repaints before a box, the find walk).
    virtual void ProcessPendingEvents() = 0;
    // Lets pending events other than the user's input run: the windows repaint during a long
    // operation that must not be interrupted.
    virtual void LetWindowsRepaint() = 0;
    virtual void SetBusyPointer(bool busy) = 0;
};

}  // namespace orvane
