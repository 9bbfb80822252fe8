#pragma once

#include <QPersistentModelIndex>
#include <Qt>

namespace orvane {

class Node;
class NodeTree;

// How the tree takes the mouse and the keyboard: a click activates unless it belongs to a
// right-click, which opens the tree menu as its button comes up; a key press ends a
// right-click. The node under the last press is the one a drag takes out.
class TreeGestures {
public:
    explicit TreeGestures(NodeTree& tree) : tree_(tree) {}

    void ButtonPressed(Qt::MouseButton button, Node* node);
    // True when the release ends a right-click: the tree menu is to show.
    bool ButtonReleased();
    void KeyPressed() { rightButton_ = false; }

    // Node clicks are ignored while a right-click is under way.
    bool ClicksActivate() const { return !rightButton_; }
    Node* pressedNode() const;

private:
    NodeTree& tree_;
    QPersistentModelIndex pressed_;
    bool rightButton_ = false;
};

}  // namespace orvane
