/*
 * Hosts one child widget below a two-pixel etched rule drawn across the panel's top; the child
 * sits at y 2 and its width follows the panel's.
 */
#include "app/player_panel.h"

#include <QPainter>

namespace orvane {

PlayerPanel::PlayerPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("mmPanel");
}

void PlayerPanel::SetPlayer(QWidget* player) {
    player_ = player;
    player_->setParent(this);
    player_->move(0, 2);
    // Height is set only here; later resizes change the width alone, e.g. a 300-wide panel with
    // the child at x 0 gives width 300.
    player_->resize(width(), height() - 2);
}

void PlayerPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width(), 1);
}

void PlayerPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (player_ == nullptr) return;
    int w = width() - player_->x();
    if (w >= 0) player_->resize(w, player_->height());
}

}  // namespace orvane
