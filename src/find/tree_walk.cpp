/*
 * Steps from one tree node to the next for a search: downward in pre-order, upward in its reverse.
 * As it enters a pending archive folder it reads it through the browser, and it tells the observer
 * of each top-level folder it steps onto. TopFolderOf climbs parents on its own.
 */
#include "find/tree_walk.h"

#include "gamedata/game_browser.h"
#include "gamedata/node.h"

namespace orvane {

namespace {

bool IsTopFolder(const Node& node) {
    return node.parent() != nullptr && node.parent()->parent() == nullptr;
}

}  // namespace

// For root→A→B, B's parent A still has a parent, so n moves to A, which is a top folder and is
// returned.
const Node* TreeWalk::TopFolderOf(const Node& node) {
    const Node* n = &node;
    while (n->parent() != nullptr && !IsTopFolder(*n)) n = n->parent();
    return n->parent() == nullptr ? nullptr : n;
}

Node* TreeWalk::Next(Node* node, FindDirection direction) {
    return direction == FindDirection::Down ? Down(node) : Up(node);
}

Node* TreeWalk::Down(Node* node) {
    // A pending folder counts its placeholder as a child, so it is opened; if reading leaves no
    // children, the walk goes on as from a leaf.
    if (node->children() > 0 && Open(node)) {
        Arrive(*node->child());
        return node->child();
    }
    while (node->next() == nullptr) {
        node = node->parent();
        if (node == nullptr) return nullptr;
    }
    Arrive(*node->next());
    return node->next();
}

Node* TreeWalk::Up(Node* node) {
    if (node->previous() == nullptr) return node->parent();
    node = node->previous();
    Arrive(*node);
    while (node->children() > 0 && Open(node)) node = node->child()->lastSibling();
    return node;
}

bool TreeWalk::Open(Node* node) {
    if (GameBrowser::IsPendingArchiveFolder(*node)) browser_.ReadFolder(node);
    return node->child() != nullptr;
}

void TreeWalk::Arrive(const Node& node) {
    if (topFolderObserver_ && IsTopFolder(node)) topFolderObserver_(node);
}

}  // namespace orvane
