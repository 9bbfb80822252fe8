// app/tree: the tree pane, what its clicks, keys and drags do, and showing an activated entry.
#pragma once

#include <QObject>
#include <QPoint>

#include "app/tree/tree_gestures.h"

class QTreeView;

namespace orvane {

class EntryActivation;
class GameBrowser;
class PlatformServices;
class TreeCommands;
class ViewerContext;

// Connects the tree view to the rest of the window: the view's current node and expanded
// folders follow the context and the tree; clicks, Space, right-clicks, the context-menu key
// and drags reach activation, the tree menu and drag-out.
class TreeWiring : public QObject {
    Q_OBJECT
public:
    TreeWiring(QTreeView& view, ViewerContext& context, GameBrowser& browser,
               PlatformServices& services, EntryActivation& activation, TreeCommands& commands);

    const TreeGestures& gestures() const { return gestures_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowModel();
    void Expanded(Node* node);
    void Collapsed(Node* node);
    bool ViewportEvent(QEvent* event);
    bool KeyEvent(QEvent* event);
    void StartDrag();
    QPoint SelectedItemPosition() const;

    QTreeView& view_;
    // Kept, so that events sent while the view is being destroyed are told apart without
    // calling into the half-destroyed view.
    QObject* viewport_ = nullptr;
    ViewerContext& context_;
    GameBrowser& browser_;
    PlatformServices& services_;
    EntryActivation& activation_;
    TreeCommands& commands_;
    TreeGestures gestures_;
    QPoint pressPosition_;
    bool dragTried_ = true;  // one try per press
    bool syncingExpansion_ = false;
};

}  // namespace orvane
