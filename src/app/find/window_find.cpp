/*
 * Assembles the main window's find commands: a FindSearch bound to the tree's current node and to
 * Reveal, the dialog logic over it, and a dialog widget made when first shown. The context gets
 * two hooks, whether a search runs and a way to delay an action until it ends, and loses them on
 * destruction.
 */
#include "app/find/window_find.h"

#include <QTreeView>

#include "app/find/find_dialog.h"
#include "app/find/find_dialog_logic.h"
#include "app/find/find_search.h"
#include "app/viewer_context.h"
#include "gamedata/node.h"
#include "gamedata/node_tree.h"

namespace orvane {

WindowFind::WindowFind(ViewerContext& context, GameBrowser& browser, ContentPanes& panes,
                       StatusArea& status, SoundPlayer& player, QTreeView& view,
                       QWidget* dialogParent, PlatformServices& services)
    : context_(context), view_(view) {
    FindSearch::Tree tree{[this] { return context_.currentNode(); },
                          [this](Node* node) { Reveal(node); }};
    search_ = std::make_unique<FindSearch>(browser, panes, status, player, tree, services);
    // The logic holds a reference to the search, so the search is made first.
    dialog_ = std::make_unique<FindDialogLogic>(*search_);
    dialog_->SetViewFactory([this, dialogParent] {
        // The dialog gets dialogParent as its Qt parent; window_ only records it.
        window_ = new FindDialog(*dialog_, dialogParent);
        return window_;
    });
    context_.SetSearch(
        [this] { return search_->running(); },
        [this](std::function<void()> action) { search_->RunAfterSearch(std::move(action)); });
}

WindowFind::~WindowFind() {
    context_.SetSearch(nullptr, nullptr);
}

void WindowFind::ShowFind() {
    dialog_->Show();
}

void WindowFind::FindAgain() {
    dialog_->FindAgain();
}

// Selects the node found, opening its branch on screen, and scrolls the tree to it.
void WindowFind::Reveal(Node* node) {
    NodeTree& tree = context_.tree();
    for (Node* n = node->parent(); n != nullptr; n = n->parent()) {
        // Every collapsed ancestor is opened, so the node has a visible row to select and scroll
        // to.
        if (!n->expanded()) tree.SetExpanded(n, true);
    }
    context_.SetCurrentNode(node);
    view_.scrollTo(tree.IndexOf(node));
}

}  // namespace orvane
