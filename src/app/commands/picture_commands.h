#pragma once

#include <QKeySequence>
#include <QList>
#include <QPoint>

#include "app/commands/command_menu.h"

namespace orvane {

class ContentPanes;
class ViewerContext;

// The picture pane's menu ("mnuPic"): scale-to-fit, saving and copying the shown picture, its
// name and size, and zooming it (Ctrl++, Ctrl+-, Ctrl+0 while a picture shows). Errors are
// reported under "mnuPic".
class PictureCommands : public CommandMenu {
    Q_OBJECT
public:
    enum Index {
        kAutoSize = 0,
        kSaveAs = 2,
        kCopy = 3,
        kProperties = 5,
        kZoomIn = 7,
        kZoomOut = 8,
        kNaturalSize = 9
    };

    PictureCommands(ViewerContext& context, ContentPanes& panes, PlatformServices& services);

    void Show(const QPoint& globalPos);
    // "&Auto Size", which a double-click on the picture also runs.
    void ToggleAutoSize();
    // One zoom step in (direction > 0) or out from the scale shown, around the anchor (in the
    // pane's coordinates); a fitted picture leaves scale-to-fit.
    void Zoom(int direction, QPoint anchor);

private:
    void ZoomTo(double zoom, QPoint anchor);
    QPoint PaneCentre() const;
    // An item that also works by its keys wherever the window has the focus, while the picture
    // pane shows.
    QAction* AddPaneItem(const QString& caption, const QList<QKeySequence>& keys,
                         std::function<void()> command);
    void SaveAs();
    void Copy();
    void Properties();
    void ShowMarks();

    ViewerContext& context_;
    ContentPanes& panes_;
};

}  // namespace orvane
