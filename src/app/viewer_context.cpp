/*
 * Holds the window's shared state and turns each change into a signal. Setters compare with the
 * stored value first, so observers hear only real changes; the text style is the exception and
 * always signals. The current node is held as a persistent index into the tree, so it follows the
 * tree's changes. Busy requests nest through a depth counter, and while a search runs the busy and
 * progress signals are held back and tree-changing actions are handed to the search's run-after
 * callback.
 */
#include "app/viewer_context.h"

#include "gamedata/node_tree.h"

namespace orvane {

ViewerContext::ViewerContext(NodeTree& tree, QObject* parent) : QObject(parent), tree_(tree) {}

Node* ViewerContext::currentNode() const {
    return tree_.NodeAt(current_);
}

void ViewerContext::SetCurrentNode(Node* node) {
    // A null node maps to the invalid index, so clearing an already empty selection compares equal
    // and emits nothing.
    QModelIndex index = node == nullptr ? QModelIndex() : tree_.IndexOf(node);
    if (index == QModelIndex(current_)) return;
    current_ = index;
    emit currentNodeChanged(index);
}

void ViewerContext::SetOptions(const ViewOptions& options) {
    // Uses the defaulted ==, so setting the same check marks again emits no optionsChanged.
    if (options == options_) return;
    options_ = options;
    emit optionsChanged();
}

void ViewerContext::SetFileMode(bool fileMode) {
    // Each single-mark setter copies all the marks and goes through SetOptions, so the equality
    // check and the signal apply to it too.
    ViewOptions options = options_;
    options.fileMode = fileMode;
    SetOptions(options);
}

void ViewerContext::SetPlayStereoFiles(bool on) {
    ViewOptions options = options_;
    options.playStereoFiles = on;
    SetOptions(options);
}

void ViewerContext::SetAutoplay(bool on) {
    ViewOptions options = options_;
    options.autoplay = on;
    SetOptions(options);
}

void ViewerContext::SetAutoSize(bool on) {
    ViewOptions options = options_;
    options.autoSize = on;
    SetOptions(options);
}

void ViewerContext::SetShownCaption(const std::string& caption) {
    if (caption == shownCaption_) return;
    shownCaption_ = caption;
    emit shownCaptionChanged(caption);
}

void ViewerContext::SetTextStyle(const TextStyle& style) {
    textStyle_ = style;
    emit textStyleChanged();
}

void ViewerContext::SetSearch(std::function<bool()> running, RunAfterSearch runAfter) {
    searchRunning_ = std::move(running);
    runAfterSearch_ = std::move(runAfter);
}

void ViewerContext::RunWhenTreeIsFree(std::function<void()> action) {
    // Without a run-after callback the action runs at once, even while searching.
    if (searching() && runAfterSearch_) {
        runAfterSearch_(std::move(action));
        return;
    }
    action();
}

void ViewerContext::Wait(bool busy) {
    // An unmatched Wait(false) at depth 0 is ignored, so the depth never goes below zero.
    if (!busy && busyDepth_ == 0) return;
    busyDepth_ += busy ? 1 : -1;
    if (searching()) return;
    // Only the outermost pair signals: Wait(true), Wait(true), Wait(false), Wait(false) moves the
    // depth 1, 2, 1, 0 and emits busyChanged(true) at the first call and busyChanged(false) at the
    // last.
    if (busy && busyDepth_ == 1) {
        progress_ = 0;
        emit busyChanged(true);
    } else if (!busy && busyDepth_ == 0) {
        emit busyChanged(false);
    }
}

void ViewerContext::SetProgress(double percent) {
    // Stored even during a search, so progress() reads it; only the signal is withheld.
    progress_ = percent;
    if (searching()) return;
    emit progressChanged(percent);
}

void ViewerContext::SetTreeVisible(bool visible) {
    emit treeVisibilityRequested(visible);
}

void ViewerContext::ReleasePanes() {
    emit panesReleaseRequested();
}

void ViewerContext::CloseProgram() {
    // Set before the signal, so observers of closeRequested already see closing() as true.
    closing_ = true;
    emit closeRequested();
}

}  // namespace orvane
