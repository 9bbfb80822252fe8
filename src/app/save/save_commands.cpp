/*
 * Runs the two save commands for the window. SaveAs asks for a path, saves one node and reports
 * its notices. SaveAll builds the dialog once, runs a fresh progress object through the walk, and
 * always finishes it before any requested close.
 */
#include "app/save/save_commands.h"

#include <QWidget>

#include "app/save/save_all_dialog.h"
#include "app/save/save_all_progress.h"
#include "app/shown_notices.h"
#include "app/viewer_context.h"
#include "base/text_codec.h"
#include "extract/save_all.h"
#include "extract/save_file.h"
#include "gamedata/entry_kind.h"
#include "gamedata/game_browser.h"
#include "gamedata/node.h"
#include "platform/common_dialogs.h"

namespace orvane {

SaveCommands::SaveCommands(QWidget& window, ViewerContext& context, GameBrowser& browser,
                           PlatformServices& services, StatusArea& status,
                           std::string& savedChoices)
    : window_(window),
      context_(context),
      browser_(browser),
      services_(services),
      status_(status),
      savedChoices_(savedChoices) {}

SaveCommands::~SaveCommands() = default;

void SaveCommands::SaveAs(const Node* target) {
    if (target == nullptr) return;
    // A picture may be saved as a PNG image, which the name's ".png" asks for.
    const EntryKind kind = KindOf(*target);
    // Only these kinds get the picture filter; all other kinds get an empty one.
    const bool picture = kind == EntryKind::Texture || kind == EntryKind::Image;
    std::optional<std::string> path =
        AskSavePath(services_, ProposedSaveName(*target), picture ? kPictureSaveFilter : "");
    if (!path) return;
    const bool stereo = context_.options().playStereoFiles;
    const SaveResult saved =
        SaveFile(browser_, *target, *path,
                 {.playStereoFiles = stereo, .progress = RepaintingProgress(services_)});
    // Notices are shown before the nothing-saved line.
    NoticeBoxes(services_).TellAll(saved.notices);
    // A save that wrote nothing says so: the user would look for a file that is not there.
    if (saved.outcome == SaveOutcome::NothingWritten) {
        // With stereo off, the line ends with the hint about "Play Stereo Files".
        context_.Notify(QString("Nothing was saved: %1 gave nothing to write%2")
                            .arg(DecodeText(target->text()),
                                 stereo ? "" : " (stereo sounds need \"Play Stereo Files\")"));
    }
}

void SaveCommands::SaveAll(Node* target) {
    if (target == nullptr || target->children() == 0) return;
    // Created on first use with the window as its Qt parent, which owns it; later runs reuse it,
    // so its choices last.
    if (dialog_ == nullptr) dialog_ = new SaveAllDialog(savedChoices_, &window_);
    // A new progress object per run, so its stop and close flags start clear.
    SaveAllProgress progress(window_, *dialog_, status_, services_);
    SaveAllSummary summary;
    try {
        summary = SaveAllFiles(browser_, progress, target,
                               {.playStereoFiles = context_.options().playStereoFiles,
                                .progress = RepaintingProgress(services_)});
    } catch (...) {
        // Finish still runs on a throw, removing the event filter and the busy pointer before the
        // exception goes on.
        progress.Finish(summary);
        throw;
    }
    progress.Finish(summary);
    // Finish has already removed the filter; otherwise this close would be swallowed again.
    progress.CloseIfRequested();
}

}  // namespace orvane
