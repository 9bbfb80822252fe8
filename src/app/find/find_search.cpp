/*
 * Runs one search at a time over the tree through Finder and puts its outcome on screen. FindNode
 * clears the player and panes, then walks from the selected node while ShowFolder updates the
 * status bar for each top-level folder. Afterwards it shows the found node or the reason there is
 * none, followed by any folders skipped for missing archives. Actions asked for during the walk
 * wait in deferred_ and run once FindNode ends, after an error too.
 */
#include "app/find/find_search.h"

#include "app/panes/content_panes.h"
#include "app/panes/status_area.h"
#include "app/tree/entry_activation.h"
#include "base/text_codec.h"
#include "gamedata/game_browser.h"
#include "gamedata/node.h"
#include "platform/error_report.h"
#include "platform/platform_services.h"

namespace orvane {

namespace {

constexpr const char* kLoading = "Loading...";
constexpr const char* kStopped = "Search stopped";

}  // namespace

FindSearch::FindSearch(GameBrowser& browser, ContentPanes& panes, StatusArea& status,
                       SoundPlayer& player, Tree tree, PlatformServices& services)
    : services_(services),
      panes_(panes),
      status_(status),
      player_(player),
      tree_(std::move(tree)),
      finder_(browser) {
    finder_.SetTopFolderObserver([this](const Node& folder) { ShowFolder(folder); });
    finder_.SetPause([this] { services_.ProcessPendingEvents(); });
}

// "Searching Harbour (3 of 12)...": which top-level folder, and how far into the game.
void FindSearch::ShowFolder(const Node& folder) {
    int number = 1;
    // The folder's place among its siblings counts from one: two earlier siblings make it number
    // 3.
    for (const Node* n = folder.previous(); n != nullptr; n = n->previous()) ++number;
    status_.SetText(QString("Searching %1 (%2 of %3)...")
                        .arg(DecodeText(folder.text()))
                        .arg(number)
                        .arg(folder.parent()->children()));
}

void FindSearch::FindNode(const FindOptions& options) {
    // Events handled during a walk can call this again; a second walk is refused.
    if (running()) return;
    // An empty name releases the player's file before the walk starts.
    player_.SetFilename("");
    panes_.HideActivePane();
    status_.SetText(kLoading);
    panes_.SetActivePane(ContentPanes::Pane::None);
    panes_.ShowActivePane();  // also hides the text above the player
    FindResult result;
    try {
        result = finder_.FindNode(options, tree_.selected());
        if (result.end == FindEnd::NotFound) services_.ShowMessage({kNotFound, ""});
        ShowResult(result);
        ShowMissingArchives(result);
    } catch (...) {
        ReportError(services_, "FindNode");
    }
    RunDeferred();
}

void FindSearch::ShowResult(const FindResult& result) {
    if (result.node == nullptr) {
        status_.SetText(result.end == FindEnd::NotFound ? kNotFound : kStopped);
        return;
    }
    if (result.tagMatch) {
        // The pane and text are set before ShowActivePane, which shows the text above the player
        // only when it holds text.
        panes_.SetActivePane(ContentPanes::Pane::Player);
        panes_.SetText(result.tagMatch->text);
    }
    tree_.selectNode(result.node);
    status_.SetText(DecodeText(result.node->key()));
    panes_.ShowActivePane();
    if (result.tagMatch) {
        const TagMatch& match = *result.tagMatch;
        panes_.SelectText(match.text, match.start, match.length);
    }
}

// The folders the search passed without their archive, named once after what it found.
void FindSearch::ShowMissingArchives(const FindResult& result) {
    if (result.missingArchives.empty()) return;
    QStringList paths;
    for (const std::string& path : result.missingArchives) paths << QString::fromStdString(path);
    // Appends to what ShowResult put in the status bar.
    status_.SetText(
        QString("%1 (passed over, not there: %2)").arg(status_.text(), paths.join(", ")));
}

void FindSearch::RunAfterSearch(std::function<void()> action) {
    if (!running()) {
        action();
        return;
    }
    // Stop only asks the walk to end; the action runs from RunDeferred when FindNode returns.
    Stop();
    deferred_.push_back(std::move(action));
}

void FindSearch::RunDeferred() {
    std::vector<std::function<void()>> actions;
    // Swapping first empties deferred_, so an action that queues another cannot change the list
    // being run.
    actions.swap(deferred_);
    for (auto& action : actions) action();
}

}  // namespace orvane
