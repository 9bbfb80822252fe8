#pragma once

#include "app/commands/command_menu.h"

class QPoint;

namespace orvane {

class ContentPanes;
class ViewerContext;

// The picture pane's menu ("mnuPic"): scale-to-fit, saving and copying the shown picture, and
// its name and size. Errors are reported under "mnuPic".
class PictureCommands : public CommandMenu {
    Q_OBJECT
public:
    enum Index { kAutoSize = 0, kSaveAs = 2, kCopy = 3, kProperties = 5 };

    PictureCommands(ViewerContext& context, ContentPanes& panes, PlatformServices& services);

    void Show(const QPoint& globalPos);
    // "&Auto Size", which a double-click on the picture also runs.
    void ToggleAutoSize();

private:
    void SaveAs();
    void Copy();
    void Properties();
    void ShowMarks();

    ViewerContext& context_;
    ContentPanes& panes_;
};

}  // namespace orvane
