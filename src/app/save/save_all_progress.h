#pragma once

#include <QObject>
#include <chrono>
#include <string>
#include <vector>

#include "extract/save_all.h"

class QWidget;

namespace orvane {

class PlatformServices;
class SaveAllDialog;
class StatusArea;

// Save All Files as the main window runs it: the dialog asks, the save-file dialog picks the
// folder, the status bar shows how many files were written and the entry being written under
// the hourglass (which loads on the way end with theirs), the window repaints while the walk runs,
// and Esc or a request to close the window stops the walk after the current file (the window
// then closes). While the walk runs, no window but the boxes it shows takes other input.
class SaveAllProgress : public QObject, public SaveAllHost {
public:
    using Interval = std::chrono::milliseconds;

    // Pending window events run at least this often while files are written (repaints, Esc).
    static constexpr Interval kEventInterval{40};

    SaveAllProgress(QWidget& window, SaveAllDialog& dialog, StatusArea& status,
                    PlatformServices& services, Interval eventInterval = kEventInterval);
    ~SaveAllProgress() override;

    std::optional<SaveAllChoices> AskChoices() override;
    std::optional<std::string> AskFolder(const std::string& firstFileName) override;
    void Repaint() override;
    void Saving(int written, const Node& entry) override;
    void Saved(const std::string& path, SaveOutcome outcome) override;
    bool StopRequested() override;

    // The walk is over: the window takes input again and the status bar shows the outcome.
    void Finish(const SaveAllSummary& summary);
    // Closes the window when that was asked while the walk ran.
    void CloseIfRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunPendingEventsWhenDue();

    QWidget& window_;
    SaveAllDialog& dialog_;
    StatusArea& status_;
    PlatformServices& services_;
    Interval eventInterval_;
    std::chrono::steady_clock::time_point lastEvents_;
    bool filtering_ = false;
    bool stop_ = false;
    bool closeRequested_ = false;
    // The safe caption of the entry being saved, and the names written that differ from theirs
    // (a name met before in the run is numbered): the status line names them at the end.
    std::string savingName_;
    std::vector<std::string> renamed_;
};

}  // namespace orvane
