// app/find: the File menu's search, its dialog and the walk it runs over the tree.
#pragma once

#include <memory>

#include "app/commands/file_commands.h"

class QTreeView;
class QWidget;

namespace orvane {

class ContentPanes;
class FindDialog;
class FindDialogLogic;
class FindSearch;
class GameBrowser;
class Node;
class SoundPlayer;
class StatusArea;
class PlatformServices;
class ViewerContext;

// The File menu's find commands in the main window: the search, the dialog's logic and, once
// shown, the dialog. While a search runs the context knows it, so that whatever would rebuild
// the tree waits for the search to end and the folders it reads leave the window usable.
class WindowFind : public FindCommands {
public:
    WindowFind(ViewerContext& context, GameBrowser& browser, ContentPanes& panes,
               StatusArea& status, SoundPlayer& player, QTreeView& view, QWidget* dialogParent,
               PlatformServices& services);
    ~WindowFind() override;

    void ShowFind() override;
    void FindAgain() override;

    FindDialogLogic& dialog() { return *dialog_; }
    FindSearch& search() { return *search_; }
    FindDialog* window() const { return window_; }

private:
    void Reveal(Node* node);

    ViewerContext& context_;
    QTreeView& view_;
    std::unique_ptr<FindSearch> search_;
    std::unique_ptr<FindDialogLogic> dialog_;
    FindDialog* window_ = nullptr;
};

}  // namespace orvane
