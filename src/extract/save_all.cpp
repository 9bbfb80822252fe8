// Saving every entry below a folder node into one folder.
#include "extract/save_all.h"

#include "base/file_names.h"
#include "extract/safe_file_name.h"
#include "extract/source_cache.h"
#include "extract/unique_file_names.h"
#include "gamedata/game_browser.h"
#include "gamedata/node.h"

namespace orvane {

namespace {

// One run of Save All Files; Walk is called once per folder node, recursively.
class SaveAllWalk {
public:
    SaveAllWalk(GameBrowser& browser, SaveAllHost& host, const SaveAllChoices& choices,
                const SaveOptions& options)
        : browser_(browser),
          host_(host),
          choices_(choices),
          options_(options),
          quiet_(browser, collected_) {
        if (options_.sources == nullptr) options_.sources = &sources_;
    }

    enum class Level { Outermost, Inner };
    // True when something was saved in the node's subtree. folder is the chosen target folder
    // ("" until the first file picks it), shared by every call of the run.
    bool Walk(Node* node, std::string& folder, Level level);

    int written() const { return written_; }
    bool targetRefused() const { return targetRefused_; }
    std::vector<SaveAllFailure> TakeFailures() { return std::move(failures_); }
    bool stopped() const { return stopped_; }
    // Whether the save-file dialog was cancelled in the outermost call, which ends the run
    // without a word.
    bool cancelledOutermost() const { return cancelledOutermost_; }

private:
    enum class Step { Next, EndThisCall };
    Step SaveChild(Node* child, std::string& folder);

    GameBrowser& browser_;
    SaveAllHost& host_;
    const SaveAllChoices choices_;
    SaveOptions options_;
    SourceCache sources_;
    // What reading folders and saving each entry would tell is kept for the summary.
    CollectedNotices collected_;
    GameBrowser::NoticeOverride quiet_;
    // Every file of the run goes to one folder: an entry whose name was given out already in
    // this run is numbered rather than written over the earlier file.
    UniqueFileNames names_;
    int written_ = 0;
    bool stopped_ = false;
    bool targetRefused_ = false;
    std::vector<SaveAllFailure> failures_;
    bool cancelledOutermost_ = false;
};

bool SaveAllWalk::Walk(Node* node, std::string& folder, Level level) {
    browser_.ReadContent(node);
    // A folder that cannot be read is said once with the rest, as its own failure.
    if (std::vector<Notice> said = collected_.Take(); !said.empty()) {
        failures_.push_back({node->key(), "", std::move(said)});
    }
    bool savedSomething = false;
    Node* child = node->child();
    for (int i = 0, count = node->children(); i < count && child != nullptr && !stopped_; ++i) {
        if (child->children() > 0) {
            if (ExtensionOf(child->text()) == "tm" || choices_.subfolders) {
                if (Walk(child, folder, Level::Inner)) savedSomething = true;
            }
        } else if (!child->grey() && choices_.Saves(child->text())) {
            savedSomething = true;
            if (SaveChild(child, folder) == Step::EndThisCall) {
                cancelledOutermost_ = level == Level::Outermost;
                return false;
            }
        }
        child = child->next();
    }
    return savedSomething;
}

SaveAllWalk::Step SaveAllWalk::SaveChild(Node* child, std::string& folder) {
    std::string safeName = SafeFileName(child->text());
    if (options_.picturesAsPng) safeName = PngSaveName(*child, safeName);
    if (folder.empty()) {
        std::optional<std::string> chosen = host_.AskFolder(safeName);
        if (!chosen) return Step::EndThisCall;
        host_.Repaint();
        folder = *chosen;
    }
    host_.Saving(written_, *child);
    // Claimed before the write: a name counts as used whether or not its file was written.
    std::string target = folder + names_.Claim(safeName);
    const SaveResult saved = SaveFile(browser_, *child, target, options_);
    const SaveOutcome outcome = saved.outcome;
    if (outcome == SaveOutcome::Written) ++written_;
    std::vector<Notice> said = collected_.Take();
    said.insert(said.end(), saved.notices.begin(), saved.notices.end());
    if (!said.empty()) failures_.push_back({child->key(), target, std::move(said)});
    host_.Saved(target, outcome);
    // Every later file would meet the same full or read-only folder.
    if (outcome == SaveOutcome::TargetRefused) targetRefused_ = stopped_ = true;
    if (host_.StopRequested()) stopped_ = true;
    return Step::Next;
}

}  // namespace

SaveAllSummary SaveAllFiles(GameBrowser& browser, SaveAllHost& host, Node* node,
                            const SaveOptions& options) {
    std::optional<SaveAllChoices> choices = host.AskChoices();
    if (!choices) return {};
    host.Repaint();
    SaveAllSummary summary;
    {
        SaveAllWalk walk(browser, host, *choices, options);
        summary.saved = walk.Walk(node, summary.folder, SaveAllWalk::Level::Outermost);
        summary.written = walk.written();
        summary.stopped = walk.stopped();
        summary.targetRefused = walk.targetRefused();
        summary.failures = walk.TakeFailures();
        if (walk.cancelledOutermost()) return summary;
    }
    summary.nothingToSave = !summary.saved;
    return summary;
}

}  // namespace orvane
