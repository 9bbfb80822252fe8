#pragma once

#include <QWidget>

namespace orvane {

// The bar between the tree and the right-hand pane; the window moves it.
class SplitterBar : public QWidget {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget* parent = nullptr);

signals:
    void dragStarted(int x);
    void dragged(int x);
    void dragEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
};

}  // namespace orvane
