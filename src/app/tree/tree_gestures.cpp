/*
 * Tracks whether a right-click is under way and holds the last pressed node as a persistent index.
 */
#include "app/tree/tree_gestures.h"

#include "gamedata/node_tree.h"

namespace orvane {

void TreeGestures::ButtonPressed(Qt::MouseButton button, Node* node) {
    if (button == Qt::RightButton) rightButton_ = true;
    pressed_ = node == nullptr ? QModelIndex() : tree_.IndexOf(node);
}

bool TreeGestures::ButtonReleased() {
    // Only the first release after a right press returns true.
    if (!rightButton_) return false;
    rightButton_ = false;
    return true;
}

Node* TreeGestures::pressedNode() const {
    return tree_.NodeAt(pressed_);
}

}  // namespace orvane
