#pragma once

#include <QStatusBar>

class QLabel;
class QProgressBar;

namespace orvane {

// The status bar: the first panel shows the last activated entry's path and key; while the
// window is busy a second panel with the progress bar appears and the first shows "Loading...".
class StatusArea : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusArea(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString text() const;
    void SetBusy(bool busy);
    // Shows the value at once: loads run without an event-loop turn.
    void SetProgress(double percent);
    int progress() const;
    bool busy() const { return busy_; }
    // The shown picture's size and scale, in a panel of its own at the right; none for "".
    void SetPictureScale(const QString& text);
    QString pictureScale() const;

signals:
    // A right-button release on the bar, or the context-menu key while it has the focus.
    void menuRequested(const QPoint& globalPos);
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowText(const QString& text);

    QLabel* textPanel_;
    QLabel* scalePanel_;
    QWidget* busyPanel_;
    QProgressBar* progress_;
    QString keptText_;
    bool busy_ = false;
};

}  // namespace orvane
