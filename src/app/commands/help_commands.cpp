#include "app/commands/help_commands.h"

#include <QDialog>
#include <QWidget>

#include "app/desktop_open.h"
#include "app/panes/info_dialogs.h"
#include "app/viewer_context.h"
#include "platform/paths.h"

namespace orvane {

HelpCommands::HelpCommands(QWidget* owner, ViewerContext& context, PlatformServices& services)
    : CommandMenu("&Help", "mnuHelp", "mnuHelp", services),
      showModal([](QDialog& dialog) {
          dialog.exec();
          // The keyboard goes back to the window, also where no window manager hands it back.
          if (QWidget* owner = dialog.parentWidget()) owner->activateWindow();
      }),
      owner_(owner),
      context_(context) {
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

// The status bar says so when the desktop cannot show the readme.
void HelpCommands::OpenContents() {
    const QString notice =
        OpenOnDesktop(services_, {ProgramFolder() + "readme.txt", "text/plain", "text files"});
    if (!notice.isEmpty()) context_.Notify(notice);
}

}  // namespace orvane
