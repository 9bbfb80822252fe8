#pragma once

#include <functional>

#include "find/find_options.h"

namespace orvane {

class GameBrowser;
class Node;

// Steps through the game tree one node at a time: downward in pre-order (a node before its
// children), upward in exactly the reverse order. Entering a pending archive folder reads it
// first, as opening it by hand would, but leaves it collapsed; a folder that has no children
// once read is passed like any node without children.
class TreeWalk {
public:
    explicit TreeWalk(GameBrowser& browser) : browser_(browser) {}

    // Called as the walk steps onto a top-level folder, before that folder is read.
    void SetTopFolderObserver(std::function<void(const Node&)> observer) {
        topFolderObserver_ = std::move(observer);
    }

    // The next node in the direction; nullptr past the last node (downward) or above the root
    // (upward).
    Node* Next(Node* node, FindDirection direction);

    // The top-level folder that holds the node (the node itself when it is one); nullptr for
    // the root.
    static const Node* TopFolderOf(const Node& node);

private:
    Node* Down(Node* node);
    Node* Up(Node* node);
    // Reads the node when it is a pending archive folder; whether it has children afterwards.
    bool Open(Node* node);
    void Arrive(const Node& node);

    GameBrowser& browser_;
    std::function<void(const Node&)> topFolderObserver_;
};

}  // namespace orvane
