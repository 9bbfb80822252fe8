#pragma once

#include <QMainWindow>
#include <memory>

#include "app/entry_activation.h"
#include "app/tree_icons.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"
#include "platform/qt/twips.h"

class QAction;
class QTreeView;

namespace orvane {

class ContentPanes;
class FindDialog;
class FindDialogLogic;
class FindSearch;
class MciControl;
class PlatformServices;
class SplitterBar;
class StatusArea;

// The main window: the game tree on the left, the pane that shows the activated entry on the
// right, the status bar below. It wires widget events to the tree logic and keeps the layout.
class ViewerWindow : public QMainWindow, public BrowserHost {
    Q_OBJECT
public:
    ViewerWindow(PlatformServices& services, const GameLocation& location);
    ~ViewerWindow() override;

    // The window's load handling: settings, scratch folder, progress bar size.
    void Load();
    // The window's unload handling: releases the player's file, empties the scratch folder,
    // saves the settings; the program then ends. Runs once.
    void Unload();
    bool closed() const { return closed_; }
    // Checks "File Mode" or "Script Mode" without opening the game anew.
    void SetFileModeChecked(bool fileMode);

    GameBrowser& browser() { return browser_; }
    NodeTree& tree() { return tree_; }
    QTreeView* treeView() const { return treeView_; }
    StatusArea* status() const { return status_; }
    ContentPanes* panes() const { return panel_; }
    EntryActivation& activation() { return *activation_; }
    ActivationOptions& options() { return options_; }
    // Activates a node as a click or Space does.
    void NodeClick(Node* node);
    MciControl* player() const { return mci_; }
    // Moves to the previous or next sibling sound of the selected node and activates it.
    void StepSound(bool next);
    // Selects the node, expanding its branch on screen, and scrolls the tree to it.
    void RevealNode(Node* node);

    // Find: the dialog's logic ("&Find...", "Find &Again"), the search behind it, and the
    // dialog's window once it has been shown.
    FindDialogLogic& findDialog() { return *findDialog_; }
    FindSearch& findSearch() { return *findSearch_; }
    FindDialog* findWindow() const { return findWindow_; }

    // BrowserHost.
    void Wait(bool busy) override;
    void SetProgress(double percent) override;
    bool FileModeChecked() const override;
    void SetTreeVisible(bool visible) override;
    void ReleasePanes() override;
    void CloseProgram() override;
    bool busy() const { return busy_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetupWidgets();
    void SetupMenus();
    void SetupPlayer();
    void SetupFind();
    void WireTree();
    void TreeExpanded(Node* node);
    bool Searching() const;
    void LayoutWindow();
    void SetViewMode(bool fileMode);

    PlatformServices& services_;
    NodeTree tree_;
    GameBrowser browser_;
    TreeIcons icons_;
    Twips twips_;

    QWidget* central_ = nullptr;
    QTreeView* treeView_ = nullptr;
    SplitterBar* slide_ = nullptr;
    ContentPanes* panel_ = nullptr;
    StatusArea* status_ = nullptr;
    MciControl* mci_ = nullptr;
    QAction* fileModeAction_ = nullptr;
    QAction* scriptModeAction_ = nullptr;

    int treeWidth_ = 0;  // pixels
    int dragStartX_ = 0;
    bool busy_ = false;
    bool syncingExpansion_ = false;
    bool rightButton_ = false;
    ActivationOptions options_;
    std::unique_ptr<SoundPlayer> player_;
    std::unique_ptr<EntryActivation> activation_;
    std::unique_ptr<FindSearch> findSearch_;
    std::unique_ptr<FindDialogLogic> findDialog_;
    FindDialog* findWindow_ = nullptr;
    bool closed_ = false;
};

}  // namespace orvane
