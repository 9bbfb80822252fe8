// app/save: saving entries from the window, "&Save As..." and Save All Files with its dialog.
#pragma once

#include <string>

class QWidget;

namespace orvane {

class GameBrowser;
class Node;
class PlatformServices;
class SaveAllDialog;
class StatusArea;
class ViewerContext;

// "&Save As..." and "Save All Files..." of a tree node as the main window runs them. The tree
// and File menus call these and report what they throw (a failing save-file dialog, an archive
// that cannot be read on the way) under their own names.
class SaveCommands {
public:
    // savedChoices: the five-digit string the settings read at start and store at the end.
    SaveCommands(QWidget& window, ViewerContext& context, GameBrowser& browser,
                 PlatformServices& services, StatusArea& status, std::string& savedChoices);
    ~SaveCommands();
    SaveCommands(const SaveCommands&) = delete;
    SaveCommands& operator=(const SaveCommands&) = delete;

    // The save-file dialog proposes the node's caption (made a safe file name, ".xarc" added
    // for an archive folder); the node is saved at the chosen path, converted as its name asks.
    void SaveAs(const Node* target);
    // Saves everything below the node that the Save All Files dialog asks for; nothing happens
    // for a node without children.
    void SaveAll(Node* target);

    const std::string& savedChoices() const { return savedChoices_; }
    // The Save All Files dialog once it was first shown (it stays, hidden, between uses).
    SaveAllDialog* dialog() const { return dialog_; }

private:
    QWidget& window_;
    ViewerContext& context_;
    GameBrowser& browser_;
    PlatformServices& services_;
    StatusArea& status_;
    std::string& savedChoices_;
    SaveAllDialog* dialog_ = nullptr;
};

}  // namespace orvane
