#pragma once

#include <optional>
#include <string>
#include <vector>

#include "extract/save_all_choices.h"
#include "extract/save_file.h"
#include "platform/platform_services.h"

namespace orvane {

class GameBrowser;
class Node;

// What saving a whole folder asks of its surroundings: the main window, the command line or a
// test.
class SaveAllHost {
public:
    virtual ~SaveAllHost() = default;
    // Shows the Save All Files dialog: the choices, or nothing after "Cancel".
    virtual std::optional<SaveAllChoices> AskChoices() = 0;
    // Repaints the main window after a dialog closed over it.
    virtual void Repaint() {}
    // Before each entry is saved: how many files were written so far, and the entry.
    virtual void Saving(int /*written*/, const Node& /*entry*/) {}
    // After each entry: the path it was saved at and what came of it.
    virtual void Saved(const std::string& /*path*/, SaveOutcome /*outcome*/) {}
    // Asked after each entry; true stops the walk there (Esc, or a request to close the window).
    virtual bool StopRequested() { return false; }
};

// An entry whose save said something (a box it would have shown), and what.
struct SaveAllFailure {
    std::string entry;  // the entry's key
    std::string path;   // the file it was to be saved as
    std::vector<MessageRequest> messages;
};

struct SaveAllSummary {
    bool saved = false;    // something qualified and was handed to SaveFile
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
// as expanding them would. Ends with "No files to save" when nothing qualified. A failure of the
// save-file dialog throws (the caller reports it).
SaveAllSummary SaveAllFiles(GameBrowser& browser, SaveAllHost& host, Node* node,
                            const SaveOptions& options);

}  // namespace orvane
