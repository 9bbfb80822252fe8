/*
 * Reports left-button drags of the bar as x positions in the bar's own coordinates. Moves are
 * reported only between a left press and its release, and other buttons are ignored.
 */
#include "app/panes/splitter_bar.h"

#include <QMouseEvent>

namespace orvane {

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent) {
    setObjectName("Slide");
    setCursor(Qt::SplitHCursor);
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    emit dragStarted(event->position().toPoint().x());
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) emit dragged(event->position().toPoint().x());
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    emit dragEnded();
}

}  // namespace orvane
