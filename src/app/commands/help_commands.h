#pragma once

#include <functional>

#include "app/commands/command_menu.h"

class QDialog;
class QWidget;

namespace orvane {

class ViewerContext;

// The Help menu ("mnuHelp"): the readme, and the video-tools and about dialogs, shown modally
// over the main window.
class HelpCommands : public CommandMenu {
    Q_OBJECT
public:
    enum Index { kContents = 0, kBinkAndSmacker = 1, kAbout = 3 };

    HelpCommands(QWidget* owner, ViewerContext& context, PlatformServices& services);

    // How a dialog is shown; tests look at it instead of waiting for a user.
    std::function<void(QDialog&)> showModal;

private:
    void OpenContents();

    QWidget* owner_;
    ViewerContext& context_;
};

}  // namespace orvane
