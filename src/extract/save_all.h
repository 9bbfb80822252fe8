#pragma once

#include <optional>
#include <string>
#include <vector>

#include "extract/save_all_choices.h"
#include "extract/save_file.h"
#include "platform/notice.h"

namespace orvane {

class GameBrowser;
class Node;

// What a Save All Files run that found nothing to save says.
inline constexpr const char* kNoFilesToSave = "No files to save";

// What saving a whole folder asks of its surroundings: the main window, the command line or a
// test.
class SaveAllHost {
public:
    virtual ~SaveAllHost() = default;
    // Shows the Save All Files dialog: the choices, or nothing after "Cancel".
    virtual std::optional<SaveAllChoices> AskChoices() = 0;
    // Asked once, when the first file is about to be saved: the folder every file goes to
    // (ending in "/"), which the save-file dialog picks by proposing that file's name; nothing
    // when the user cancelled. A failure of the dialog itself throws.
    virtual std::optional<std::string> AskFolder(const std::string& firstFileName) = 0;
    // Repaints the main window after a dialog closed over it.
    virtual void Repaint() {}
    // Before each entry is saved: how many files were written so far, and the entry.
    virtual void Saving(int /*written*/, const Node& /*entry*/) {}
    // After each entry: the path it was saved at and what came of it.
    virtual void Saved(const std::string& /*path*/, SaveOutcome /*outcome*/) {}
    // Asked after each entry; true stops the walk there (Esc, or a request to close the window).
    virtual bool StopRequested() { return false; }
};

// An entry whose save said something, and what.
struct SaveAllFailure {
    std::string entry;  // the entry's key
    std::string path;   // the file it was to be saved as ("" for a folder that was not read)
    std::vector<Notice> notices;
};

struct SaveAllSummary {
    bool saved = false;  // something qualified and was handed to SaveFile
    // Nothing below the node qualified: the window says "No files to save".
    bool nothingToSave = false;
    int written = 0;       // files written
    bool stopped = false;  // the host asked to stop
    std::string folder;    // the chosen target folder, ending in "/"; "" when none was chosen
    // The target folder took no more files (full, read-only, not allowed): the walk ended at
    // the first such failure, the last of failures.
    bool targetRefused = false;
    // Every entry whose save failed or said something, in the order of the walk. The walk goes
    // on after each (but the folder refusing files); nothing was shown for them.
    std::vector<SaveAllFailure> failures;
};

// "Save All Files..." of a folder node: asks for the choices, then saves every qualifying entry
// below the node into one folder, which the save-file dialog picks with the first file. Each
// entry is saved under its caption made safe (SafeFileName) by SaveFile, which converts where
// the caption asks for it; a name given out before in the run is numbered (UniqueFileNames),
// and the host's Saved hears the path really used. Archives and texture sets are read on the way,
// as expanding them would; what their reading and the saves would tell comes back in the
// summary's failures. A failure of the save-file dialog throws (the caller reports it).
SaveAllSummary SaveAllFiles(GameBrowser& browser, SaveAllHost& host, Node* node,
                            const SaveOptions& options);

}  // namespace orvane
