#include "app/commands/help_commands.h"

#include <QDialog>
#include <QWidget>

#include "app/info_dialogs.h"
#include "gamedata/global.h"
#include "platform/paths.h"

namespace orvane {

HelpCommands::HelpCommands(QWidget* owner, PlatformServices& services)
    : CommandMenu("&Help", "mnuHelp", "mnuHelp", services),
      showModal([](QDialog& dialog) {
          dialog.exec();
          // The keyboard goes back to the window, also where no window manager hands it back.
          if (QWidget* owner = dialog.parentWidget()) owner->activateWindow();
      }),
      owner_(owner) {
    AddItem("&Contents", [this] { OpenContents(); });
    AddItem("&Bink and Smacker...", [this] {
        BinkDialog dialog(info::VideoToolsInstalled(), owner_);
        showModal(dialog);
    });
    AddSeparator();
    AddItem("&About...", [this] {
        AboutDialog dialog(services_, owner_);
        showModal(dialog);
    });
}

// Nothing happens when the readme is not there.
void HelpCommands::OpenContents() {
    ShellOpen(services_, ProgramFolder() + "readme.txt");
}

}  // namespace orvane
