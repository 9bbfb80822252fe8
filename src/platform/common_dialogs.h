#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_services.h"

namespace orvane {

// The save-file dialog's arguments and results. The defaults are what every caller passes.
struct SaveFileDialogArgs {
    std::string fileName;   // in: the proposed name; out: the chosen full path, or ""
    std::string fileTitle;  // out: the chosen file's name without its folder, or ""
    std::string filter = "All Files (*.*)|*.*";
    int filterIndex = 1;  // in/out, counting from 1
    std::string initialFolder;
    std::string title;
    std::string defaultExtension;
    int flags = kOverwritePrompt | kHideReadOnly;  // in/out; 0 after a cancel
};

// Runs the save-file dialog: true when the user confirmed a file. A cancel clears the file
// name, the title and the flags. Any other failure of the dialog throws an error numbered with
// the dialog's code, source "CommonDialog", description "SaveFileName Error"; a proposed name
// longer than a path can be throws the invalid-argument error before the dialog opens.
bool SaveFileDialog(PlatformServices& services, SaveFileDialogArgs& args);

// The filter list "Save As" offers for a picture: every file first, then a PNG image.
inline constexpr const char* kPictureSaveFilter = "All Files (*.*)|*.*|PNG image (*.png)|*.png";

// The dialog as "Save As" and Save All open it: the chosen full path, nothing on a cancel. The
// filter list is the dialog's own unless one is given; the first filter is the one selected.
std::optional<std::string> AskSavePath(PlatformServices& services, const std::string& proposedName,
                                       const std::string& filter = {});

// Runs the choose-font dialog: true when the user confirmed, and then the colour and the font
// (name, size in tenths of a point, weight, italic, strikeout, underline, character set) are
// replaced. A cancel leaves both. A failure throws as above with "ChooseFont Error".
bool ChooseFontDialog(PlatformServices& services, FontChoice& font, std::uint32_t& colour);

// A filter string as the dialogs take it: descriptions and patterns alternate, separated by "|"
// or ":". A description without a pattern ends the list.
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

}  // namespace orvane
