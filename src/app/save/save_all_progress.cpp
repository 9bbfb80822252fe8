/*
 * Runs one Save All Files walk for the window. The walk calls AskChoices, then AskFolder, then
 * Saving and Saved for each entry while checking StopRequested; Finish and then CloseIfRequested
 * end it. From AskChoices until Finish, an application-wide event filter swallows user input
 * outside modal boxes and pop-ups and turns Esc or a close request into a stop. Meanwhile events
 * are pumped at most once per interval, so repaints and Esc still arrive.
 */
#include "app/save/save_all_progress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>
#include <algorithm>

#include "app/panes/status_area.h"
#include "app/save/save_all_dialog.h"
#include "app/save/save_all_report.h"
#include "base/text_codec.h"
#include "extract/safe_file_name.h"
#include "gamedata/node.h"
#include "platform/common_dialogs.h"
#include "platform/platform_services.h"

namespace orvane {

namespace {

// Only these events are swallowed; paint, timer and other events pass, so the window keeps
// drawing.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

QString FilesWritten(int count) {
    // For example, 1 gives "1 file written" and 0 gives "0 files written".
    return count == 1 ? QString("1 file written") : QString("%1 files written").arg(count);
}

// How many of the names that differ from their captions the status line lists.
constexpr std::size_t kRenamedNamed = 3;

QString RenamedText(const std::vector<std::string>& renamed) {
    QStringList names;
    for (std::size_t i = 0; i < std::min(renamed.size(), kRenamedNamed); ++i) {
        names << DecodeText(renamed[i]);
    }
    if (renamed.size() > kRenamedNamed) names << "...";
    // For example, five renamed names a to e give "; 5 under a new name: a, b, c, ...".
    return QString("; %1 under a new name: %2").arg(renamed.size()).arg(names.join(", "));
}

}  // namespace

SaveAllProgress::SaveAllProgress(QWidget& window, SaveAllDialog& dialog, StatusArea& status,
                                 PlatformServices& services, Interval eventInterval)
    : window_(window),
      dialog_(dialog),
      status_(status),
      services_(services),
      eventInterval_(eventInterval) {}

SaveAllProgress::~SaveAllProgress() {
    // Removes the filter when the object is destroyed before Finish ran.
    if (filtering_) qApp->removeEventFilter(this);
}

std::optional<SaveAllChoices> SaveAllProgress::AskChoices() {
    std::optional<SaveAllChoices> choices = dialog_.Ask();
    if (choices) {
        // From here on the walk owns the window: only Esc and the close request get through.
        qApp->installEventFilter(this);
        filtering_ = true;
        // Starting the clock here makes the first pump wait a full interval.
        lastEvents_ = std::chrono::steady_clock::now();
    }
    return choices;
}

std::optional<std::string> SaveAllProgress::AskFolder(const std::string& firstFileName) {
    std::optional<std::string> chosen = AskSavePath(services_, firstFileName);
    if (!chosen) return std::nullopt;
    // Keeps the folder with its trailing slash, so "/d/a.png" gives "/d/"; a path without '/'
    // gives "".
    return chosen->substr(0, chosen->rfind('/') + 1);
}

void SaveAllProgress::Repaint() {
    window_.repaint();
}

void SaveAllProgress::Saving(int written, const Node& entry) {
    // Stored as the safe file name of the caption so Saved can compare it with the name actually
    // written.
    savingName_ = SafeFileName(entry.text());
    services_.SetBusyPointer(true);
    status_.SetText(QString("Saving %1 (%2)").arg(DecodeText(entry.text()), FilesWritten(written)));
    RunPendingEventsWhenDue();
}

void SaveAllProgress::Saved(const std::string& path, SaveOutcome outcome) {
    const std::string name = path.substr(path.rfind('/') + 1);
    // Only files that were written under a name other than the expected one are listed.
    if (outcome == SaveOutcome::Written && name != savingName_) renamed_.push_back(name);
    RunPendingEventsWhenDue();
}

bool SaveAllProgress::StopRequested() {
    return stop_;
}

void SaveAllProgress::RunPendingEventsWhenDue() {
    auto at = std::chrono::steady_clock::now();
    // With a 40 ms interval and calls arriving 10 ms apart, events are pumped on about every
    // fourth call.
    if (at - lastEvents_ < eventInterval_) return;
    lastEvents_ = at;
    services_.ProcessPendingEvents();
}

void SaveAllProgress::Finish(const SaveAllSummary& summary) {
    services_.SetBusyPointer(false);
    if (filtering_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    if (summary.nothingToSave) services_.ShowMessage({kNoFilesToSave, ""});
    // An empty folder leaves the status line untouched.
    if (!summary.folder.empty()) {
        QString text =
            FilesWritten(summary.written) + " to " + QString::fromStdString(summary.folder);
        if (!renamed_.empty()) text += RenamedText(renamed_);
        status_.SetText(summary.stopped ? "Stopped: " + text : text);
    }
    if (auto report = SaveAllReport(summary)) services_.ShowMessage(*report);
}

void SaveAllProgress::CloseIfRequested() {
    // This only works after Finish has removed the filter, which would otherwise swallow this
    // close too.
    if (closeRequested_) window_.close();
}

bool SaveAllProgress::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    // The boxes and dialogs that the walk shows (an error, the save-file dialog) are modal and
    // work as usual, with their pop-up lists; every other window, the find dialog too, waits
    // for the walk to end.
    QWidget* top = widget->window();
    if (top != &window_ &&
        (top == QApplication::activeModalWidget() || top->windowType() == Qt::Popup)) {
        return false;
    }
    // The close is refused and remembered; the walk stops after the current file.
    if (event->type() == QEvent::Close && widget == &window_) {
        stop_ = true;
        closeRequested_ = true;
        event->ignore();
        return true;
    }
    if (!IsUserInput(event->type())) return false;
    // An accepted override keeps the window's shortcuts (menus, find) from starting meanwhile.
    if (event->type() == QEvent::ShortcutOverride) event->accept();
    // Esc stops the walk, but the key press itself is still swallowed.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stop_ = true;
    }
    return true;
}

}  // namespace orvane
