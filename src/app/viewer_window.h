#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "app/settings.h"
#include "app/tree/tree_icons.h"
#include "app/viewer_context.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"
#include "platform/error_report.h"
#include "platform/qt/twips.h"

class QTreeView;

namespace orvane {

class ContentPanes;
class EntryActivation;
class FileCommands;
class WindowFind;
class HelpCommands;
class PlayerControl;
class OptionsCommands;
class PictureCommands;
class PlatformServices;
class PlayerCommands;
class SaveCommands;
class SoundPlayer;
class SplitterBar;
class StatusArea;
class StatusCommands;
class TreeCommands;
class TreeWiring;
class WindowLayout;
class WindowState;

// The main window's menus, one command class each.
struct WindowMenus {
    std::unique_ptr<TreeCommands> tree;
    std::unique_ptr<FileCommands> file;
    std::unique_ptr<OptionsCommands> options;
    std::unique_ptr<HelpCommands> help;
    std::unique_ptr<PictureCommands> picture;
    std::unique_ptr<PlayerCommands> player;
    std::unique_ptr<StatusCommands> status;
    ~WindowMenus();
};

// The main window: the game tree on the left, the pane that shows the activated entry on the
// right, the status bar below. It assembles the parts (the context, the panes, the player, the
// command classes, the tree's wiring, the layout and the settings), shows what the context
// reports, and runs the load and unload handling.
class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    ViewerWindow(PlatformServices& services, const GameLocation& location);
    ~ViewerWindow() override;

    // The window's load handling: settings, program folder, scratch folder.
    void Load();
    // The window's unload handling: releases the player's file, empties the scratch folder,
    // saves the settings and closes the other windows; the program then ends. Runs once.
    void Unload();
    // Writes the settings now, as the unload does; the session manager asks for it at logout.
    void SaveSettings();
    bool closed() const { return closed_; }

    ViewerContext& context() { return context_; }
    GameBrowser& browser() { return browser_; }
    NodeTree& tree() { return tree_; }
    Settings& settings() { return settings_; }
    EntryActivation& activation() { return *activation_; }
    WindowMenus& menus() { return menus_; }
    WindowFind& find() { return *find_; }
    SaveCommands& saving() { return *saving_; }
    QTreeView* treeView() const { return treeView_; }
    StatusArea* status() const { return status_; }
    ContentPanes* panes() const { return panel_; }
    PlayerControl* player() const { return playerControl_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetupWidgets();
    void SetupPlayer();
    void SetupMenus();
    void ObserveContext();
    void ShowBusy(bool busy);
    void CloseProgram();

    PlatformServices& services_;
    NoticeBoxes notices_;  // what the browser tells, shown as boxes
    NodeTree tree_;
    ViewerContext context_;
    GameBrowser browser_;
    Settings settings_;
    TreeIcons icons_;
    Twips twips_;

    QWidget* central_ = nullptr;
    QTreeView* treeView_ = nullptr;
    SplitterBar* slide_ = nullptr;
    ContentPanes* panel_ = nullptr;
    StatusArea* status_ = nullptr;
    PlayerControl* playerControl_ = nullptr;

    std::unique_ptr<SoundPlayer> player_;
    std::unique_ptr<EntryActivation> activation_;
    std::unique_ptr<WindowFind> find_;
    std::unique_ptr<SaveCommands> saving_;
    WindowMenus menus_;
    TreeWiring* treeWiring_ = nullptr;
    WindowLayout* layout_ = nullptr;
    std::unique_ptr<WindowState> state_;
    QPointer<QWidget> focusBeforeBusy_;
    bool closed_ = false;
};

}  // namespace orvane
