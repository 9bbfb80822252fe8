#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <functional>
#include <string>

#include "app/view_options.h"
#include "gamedata/browser_host.h"

namespace orvane {

class Node;
class NodeTree;

// What the parts of the main window share: the current (selected) node, the busy state with
// its progress, the menus' check marks and the text pane's style. Parts change it here and
// observe its signals; the window observes it to show the busy state. It is also the host the
// game browser asks for the busy state and the view mode.
class ViewerContext : public QObject, public BrowserHost {
    Q_OBJECT
public:
    explicit ViewerContext(NodeTree& tree, QObject* parent = nullptr);

    NodeTree& tree() const { return tree_; }
    // The tree's selected node; nullptr when none is selected or the node has gone.
    Node* currentNode() const;
    void SetCurrentNode(Node* node);

    const ViewOptions& options() const { return options_; }
    void SetOptions(const ViewOptions& options);
    void SetFileMode(bool fileMode);
    void SetPlayStereoFiles(bool on);
    void SetAutoplay(bool on);
    void SetAutoSize(bool on);

    const TextStyle& textStyle() const { return textStyle_; }
    void SetTextStyle(const TextStyle& style);

    // A running search: the tree must not be rebuilt or unloaded under it, and the folders it
    // reads do not make the window busy (disabling the window and painting the progress for
    // each folder would take most of a search's time; the status line says where it is).
    using RunAfterSearch = std::function<void(std::function<void()>)>;
    void SetSearch(std::function<bool()> running, RunAfterSearch runAfter);
    bool searching() const { return searchRunning_ && searchRunning_(); }
    // Runs an action that rebuilds or unloads the tree: now, or once the running search has
    // been stopped and has ended.
    void RunWhenTreeIsFree(std::function<void()> action);

    // The caption of the entry the panes show ("" for none), which the window's title names.
    void SetShownCaption(const std::string& caption);
    const std::string& shownCaption() const { return shownCaption_; }
    // One line for the status bar from a command that has nothing else to show for what it did.
    void Notify(const QString& text) { emit noticeRequested(text); }

    bool busy() const { return busyDepth_ > 0; }
    double progress() const { return progress_; }
    bool closing() const { return closing_; }

    // BrowserHost.
    void Wait(bool busy) override;
    void SetProgress(double percent) override;
    bool FileModeChecked() const override { return options_.fileMode; }
    void SetTreeVisible(bool visible) override;
    void ReleasePanes() override;
    void CloseProgram() override;
    void GameOpened() override { emit gameOpened(); }

signals:
    void currentNodeChanged(const QModelIndex& index);
    void optionsChanged();
    void textStyleChanged();
    void busyChanged(bool busy);
    void progressChanged(double percent);
    void treeVisibilityRequested(bool visible);
    void panesReleaseRequested();
    // The window's unload handling is asked for; the program ends.
    void closeRequested();
    void gameOpened();
    void shownCaptionChanged(const std::string& caption);
    void noticeRequested(const QString& text);

private:
    NodeTree& tree_;
    QPersistentModelIndex current_;
    ViewOptions options_;
    TextStyle textStyle_;
    std::function<bool()> searchRunning_;
    RunAfterSearch runAfterSearch_;
    int busyDepth_ = 0;
    double progress_ = 0;
    bool closing_ = false;
    std::string shownCaption_;
};

}  // namespace orvane
