/*
 * Builds the status bar's one-item menu, whose Copy puts the encoded status text on the clipboard.
 * Copy() triggers that same item, so a double-click goes through the menu's own command.
 */
#include "app/commands/status_commands.h"

#include "app/panes/status_area.h"
#include "base/text_codec.h"
#include "platform/platform_services.h"

namespace orvane {

StatusCommands::StatusCommands(StatusArea& status, PlatformServices& services)
    : CommandMenu("Status", "mnuStatus", "mnuStatusMnu", services), status_(status) {
    AddItem("&Copy", [this] { services_.SetClipboardText(EncodeText(status_.text())); });
}

void StatusCommands::Show(const QPoint& globalPos) {
    Popup(globalPos, kCopy);
}

void StatusCommands::Copy() {
    Item(kCopy)->trigger();
}

}  // namespace orvane
