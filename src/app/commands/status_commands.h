#pragma once

#include "app/commands/command_menu.h"

class QPoint;

namespace orvane {

class StatusArea;

// The status bar's menu ("mnuStatus"): copies the status text. Errors are reported under
// "mnuStatusMnu".
class StatusCommands : public CommandMenu {
    Q_OBJECT
public:
    enum Index { kCopy = 0 };

    StatusCommands(StatusArea& status, PlatformServices& services);

    void Show(const QPoint& globalPos);
    // "&Copy", which a double-click on the status bar also runs.
    void Copy();

private:
    StatusArea& status_;
};

}  // namespace orvane
