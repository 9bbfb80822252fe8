#include "app/tree/tree_wiring.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>

#include "app/commands/tree_commands.h"
#include "app/tree/drag_out.h"
#include "app/tree/entry_activation.h"
#include "app/viewer_context.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node.h"
#include "gamedata/node_tree.h"

namespace orvane {

namespace {

bool IsEnterKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

TreeWiring::TreeWiring(QTreeView& view, ViewerContext& context, GameBrowser& browser,
                       PlatformServices& services, EntryActivation& activation,
                       TreeCommands& commands)
    : QObject(&view),
      view_(view),
      context_(context),
      browser_(browser),
      services_(services),
      activation_(activation),
      commands_(commands),
      gestures_(context.tree()) {
    FollowModel();
    // A click activates a node; a right-click never does.
    connect(&view_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (!gestures_.ClicksActivate()) return;
        if (Node* node = context_.tree().NodeAt(index)) activation_.ActivateNode(node);
    });
    view_.installEventFilter(this);
    viewport_ = view_.viewport();
    viewport_->installEventFilter(this);
}

// The tree's expanded flags and the context's current node lead; the view follows them, and
// tells them what the user changed.
void TreeWiring::FollowModel() {
    NodeTree& tree = context_.tree();
    connect(&tree, &NodeTree::expandedChanged, this,
            [this](const QModelIndex& index, bool expanded) {
                syncingExpansion_ = true;
                view_.setExpanded(index, expanded);
                syncingExpansion_ = false;
            });
    connect(&view_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (syncingExpansion_) return;
        if (Node* node = context_.tree().NodeAt(index)) Expanded(node);
    });
    connect(&view_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (syncingExpansion_) return;
        if (Node* node = context_.tree().NodeAt(index)) Collapsed(node);
    });
    connect(view_.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                context_.SetCurrentNode(context_.tree().NodeAt(current));
            });
    connect(&context_, &ViewerContext::currentNodeChanged, this, [this](const QModelIndex& index) {
        if (view_.currentIndex() != index) view_.setCurrentIndex(index);
    });
}

// Reading another top-level folder unloads the one a running search may stand in: the search
// ends first, and the folder is read after it.
void TreeWiring::Expanded(Node* node) {
    bool topFolder = node->parent() != nullptr && node->parent()->parent() == nullptr;
    if (!topFolder || !GameBrowser::IsPendingArchiveFolder(*node)) {
        browser_.NodeExpand(node);
        return;
    }
    context_.RunWhenTreeIsFree([this, key = node->key()] {
        if (Node* folder = context_.tree().Find(key)) browser_.NodeExpand(folder);
    });
}

// Collapsing the root opens the game anew. A running search is asked to end at once, and the
// game opens after it; either way only once the view has finished the key press or click that
// collapsed the root, as the view still holds indexes into the tree the new game replaces.
void TreeWiring::Collapsed(Node* node) {
    if (node->key() != kRootArchive) {
        browser_.NodeCollapse(node);
        return;
    }
    auto reopen = [this] {
        if (Node* root = context_.tree().Find(kRootArchive)) browser_.NodeCollapse(root);
    };
    context_.RunWhenTreeIsFree([this, reopen] {
        QMetaObject::invokeMethod(
            this, [this, reopen] { context_.RunWhenTreeIsFree(reopen); }, Qt::QueuedConnection);
    });
}

bool TreeWiring::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_) return ViewportEvent(event);
    if (watched == &view_) return KeyEvent(event);
    return false;
}

bool TreeWiring::ViewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            pressPosition_ = mouse->position().toPoint();
            dragTried_ = false;
            gestures_.ButtonPressed(mouse->button(),
                                    context_.tree().NodeAt(view_.indexAt(pressPosition_)));
            return false;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            bool farEnough = (mouse->position().toPoint() - pressPosition_).manhattanLength() >=
                             QApplication::startDragDistance();
            if (dragTried_ || !(mouse->buttons() & Qt::LeftButton) || !farEnough) return false;
            dragTried_ = true;
            if (gestures_.pressedNode() == nullptr) return false;
            StartDrag();
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (gestures_.ButtonReleased()) {
                commands_.ShowForRightClick(
                    gestures_.pressedNode(),
                    static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            }
            return false;
        case QEvent::ContextMenu:
            return true;  // the tree menu opens as the right button comes up
        default:
            return false;
    }
}

bool TreeWiring::KeyEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            gestures_.KeyPressed();
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter activates as desktop lists do; Space activates as it comes up.
            if (IsEnterKey(*key)) {
                if (Node* node = context_.currentNode(); node && !key->isAutoRepeat()) {
                    activation_.ActivateNode(node);
                }
                return true;
            }
            // Space is the tree's activation key only: the view never sees it.
            return key->key() == Qt::Key_Space;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Space || key->isAutoRepeat()) return false;
            if (Node* node = context_.currentNode()) activation_.ActivateNode(node);
            return true;
        }
        case QEvent::ContextMenu:
            if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
                commands_.ShowForKey(SelectedItemPosition());
            }
            return true;
        default:
            return false;
    }
}

// The pressed node's entry is written into the scratch folder and offered to the desktop to
// move; entries that cannot be dragged start no drag.
void TreeWiring::StartDrag() {
    Node* node = gestures_.pressedNode();
    auto path = WriteDragFile(browser_, services_, *node, context_.options().playStereoFiles);
    if (!path) return;
    auto* drag = new QDrag(&view_);
    drag->setMimeData(DragData(*path));
    drag->exec(Qt::MoveAction);
}

// The keyboard's menu shows beside the selected node.
QPoint TreeWiring::SelectedItemPosition() const {
    QRect item = view_.visualRect(view_.currentIndex());
    QPoint local = item.isValid() ? item.bottomLeft() : view_.viewport()->rect().center();
    return view_.viewport()->mapToGlobal(local);
}

}  // namespace orvane
