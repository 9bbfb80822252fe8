#pragma once

#include <QPersistentModelIndex>

#include "app/commands/command_menu.h"

class QPoint;

namespace orvane {

class EntryActivation;
class GameBrowser;
class Node;
class SaveCommands;
class ViewerContext;

// What the tree menu and the File menu enable for a node, in this order of rules: Save All only
// for a node with children that is not the root; nothing but the properties for an unavailable
// (grey) entry; no Save As for the "xarc" folder entry.
struct NodeCommandStates {
    bool open = true;  // "&Open" and "Open &Folder"
    bool saveAs = true;
    bool saveAll = false;
};
NodeCommandStates CommandStatesFor(const Node& node);

// The tree's context menu ("mnuTree"), shown by a right-click in the tree or the context-menu
// key. Its commands act on the menu target: the node the right-click was made on, else the
// selected node, looked up again when an item is chosen. Errors are reported under "mnuTree".
class TreeCommands : public CommandMenu {
    Q_OBJECT
public:
    enum Index { kOpen = 0, kOpenFolder = 1, kSaveAs = 2, kSaveAll = 3, kProperties = 6 };

    TreeCommands(ViewerContext& context, GameBrowser& browser, EntryActivation& activation,
                 SaveCommands& saving, PlatformServices& services);

    Node* Target() const;
    // A right-click released over clicked (nullptr: over no node): the items' states follow the
    // target, then the menu shows at the pointer. Nothing shows without a target.
    void ShowForRightClick(Node* clicked, const QPoint& globalPos);
    // The context-menu key: the menu for the selected node, keeping the states the last
    // right-click left.
    void ShowForKey(const QPoint& globalPos);
    void UpdateStates(const Node& target);

    // "&Save As..." and "Save All Files..." of the File menu: the same commands on the selected
    // node, reported as the tree menu reports.
    void SaveSelectedAs();
    void SaveAllOfSelected();

private:
    void Open(Node* target);
    void OpenFolder(Node* target);
    void SaveAs(Node* target);
    void SaveAll(Node* target);
    void Properties(Node* target);

    ViewerContext& context_;
    GameBrowser& browser_;
    EntryActivation& activation_;
    SaveCommands& saving_;
    QPersistentModelIndex rightClicked_;
};

}  // namespace orvane
