#pragma once

#include <QSize>

#include "app/settings.h"

class QMainWindow;

namespace orvane {

class Twips;
class ViewerContext;
class WindowLayout;

// The main window's state as the settings keep it, and the way back: the window's place and
// outer size, the tree pane's width, the text style and the options.
class WindowState {
public:
    WindowState(QMainWindow& window, WindowLayout& layout, ViewerContext& context,
                const Twips& twips);

    SettingsValues Collect() const;
    // Applies stored values before the window shows. A place on no screen is left to the
    // desktop.
    void Apply(const SettingsValues& values);
    // Where the desktop adds the window's frame only once it shows, the stored outer size is
    // given again then.
    void Shown();

private:
    void ResizeFrame();

    QMainWindow& window_;
    WindowLayout& layout_;
    ViewerContext& context_;
    const Twips& twips_;
    QSize storedFrameSize_;  // asked for by the settings, until the window shows
};

}  // namespace orvane
