#pragma once

#include <QObject>
#include <QRect>

#include "app/settings.h"

class QMainWindow;
class QTimer;

namespace orvane {

class Twips;
class ViewerContext;
class WindowLayout;

// The main window's state as the settings keep it, and the way back: the window's place and
// outer size, the tree pane's width, the text style and the options.
class WindowState : public QObject {
    Q_OBJECT
public:
    WindowState(QMainWindow& window, WindowLayout& layout, ViewerContext& context,
                const Twips& twips);

    SettingsValues Collect() const;
    // Before anything is stored: centred on the screen, about two thirds of it, so that the tree
    // and a picture fit side by side. Stored bounds read afterwards win.
    void PlaceForFirstStart();
    // Applies stored values before the window shows. The outer frame is kept on the screen.
    void Apply(const SettingsValues& values);
    // The desktop adds the window's frame only some time after it shows: the inner size is
    // set again once the frame is known, so that the outer frame is what was stored.
    void Shown();

private:
    void PlaceFrame(QRect frame);
    void FitInnerToFrame();

    QMainWindow& window_;
    WindowLayout& layout_;
    ViewerContext& context_;
    const Twips& twips_;
    QRect wantedFrame_;  // the outer frame asked for, until the desktop's frame is known
    QTimer* frameWatch_;
};

}  // namespace orvane
