/*
 * Runs the window's save commands: SaveAs hands the node to SaveNodeAs with the stereo option, and
 * SaveAll runs the Save All Files walk with a dialog created once.
 */
#include "app/save_commands.h"

#include <QWidget>

#include "app/save_all_dialog.h"
#include "app/save_all_progress.h"
#include "app/viewer_context.h"
#include "extract/save_all.h"
#include "extract/save_file.h"
#include "gamedata/game_browser.h"
#include "gamedata/node.h"

namespace orvane {

SaveCommands::SaveCommands(QWidget& window, ViewerContext& context, GameBrowser& browser,
                           StatusArea& status, std::string& savedChoices)
    : window_(window),
      context_(context),
      browser_(browser),
      status_(status),
      savedChoices_(savedChoices) {}

SaveCommands::~SaveCommands() = default;

void SaveCommands::SaveAs(const Node* target) {
    if (target == nullptr) return;
    SaveNodeAs(browser_, *target, {.playStereoFiles = context_.options().playStereoFiles});
}

void SaveCommands::SaveAll(Node* target) {
    if (target == nullptr || target->children() == 0) return;
    if (dialog_ == nullptr) dialog_ = new SaveAllDialog(savedChoices_, &window_);
    // Platform services come from the browser here.
    SaveAllProgress progress(window_, *dialog_, status_, browser_.services());
    SaveAllSummary summary;
    try {
        summary = SaveAllFiles(browser_, progress, target,
                               {.playStereoFiles = context_.options().playStereoFiles});
    } catch (...) {
        // On a throw, Finish still restores input and the pointer before rethrowing.
        progress.Finish(summary);
        throw;
    }
    progress.Finish(summary);
    // Must follow Finish, which removes the filter that would swallow this close.
    progress.CloseIfRequested();
}

}  // namespace orvane
