#pragma once

#include "app/commands/command_menu.h"

namespace orvane {

class GameBrowser;
class TreeCommands;
class ViewerContext;

// What the File menu asks of the find dialog.
class FindCommands {
public:
    virtual ~FindCommands() = default;
    // Shows the find dialog without blocking the window, creating it the first time.
    virtual void ShowFind() = 0;
    // Searches again with the dialog's word and direction; with no word, shows the dialog.
    virtual void FindAgain() = 0;
};

// The File menu ("mnuFile"): opening the game anew, the view mode, saving, finding, leaving.
// Save As and Save All act on the selected node as the tree menu's commands do; their states
// follow the selected node each time the menu drops down.
class FileCommands : public CommandMenu {
    Q_OBJECT
public:
    enum Index {
        kResetGame = 0,
        kFileMode = 2,
        kScriptMode = 3,
        kOpen = 5,
        kSaveAs = 6,
        kSaveAll = 7,
        kFind = 9,
        kFindAgain = 10,
        kExit = 12,
    };

    FileCommands(ViewerContext& context, GameBrowser& browser, TreeCommands& tree,
                 FindCommands& find, PlatformServices& services);

    // The states of Save As and Save All for the selected node (kept when none is selected).
    void UpdateStates();

private:
    void ChooseViewMode(bool fileMode);
    void ShowMarks();

    ViewerContext& context_;
    GameBrowser& browser_;
    TreeCommands& tree_;
    FindCommands& find_;
};

}  // namespace orvane
