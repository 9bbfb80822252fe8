#pragma once

#include <QObject>

class QStatusBar;
class QWidget;

namespace orvane {

class SplitterBar;
class Twips;

// Lays out the main window's central area: the tree pane, the splitter bar and the right-hand
// pane side by side above the status bar; the splitter bar sets the tree pane's width.
class WindowLayout : public QObject {
    Q_OBJECT
public:
    WindowLayout(QWidget& central, QWidget& tree, SplitterBar& bar, QWidget& panel,
                 QStatusBar& status, const Twips& twips);

    // Runs on every resize of the window.
    void Apply();
    int treeWidth() const { return treeWidth_; }  // pixels
    void SetTreeWidth(int pixels) { treeWidth_ = pixels; }

private:
    QWidget& central_;
    QWidget& tree_;
    SplitterBar& bar_;
    QWidget& panel_;
    QStatusBar& status_;
    const Twips& twips_;
    int treeWidth_;
    int dragStartX_ = 0;
};

}  // namespace orvane
