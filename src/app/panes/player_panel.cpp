/*
 * Draws the player panel's etched top edge in colours derived from the palette, and keeps the
 * reparented player below that edge at the panel's width.
 */
#include "app/panes/player_panel.h"

#include <QPainter>

namespace orvane {

namespace {
QColor Mix(const QColor& from, const QColor& to, double share) {
    // Moves each channel the given share of the way from one colour to the other and rounds to the
    // nearest value: 200 towards 0 at 0.4 gives 120.
    auto channel = [share](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}
}  // namespace

Etch EtchFor(const QColor& window) {
    // A dark window has little room below it: the highlight does more of the work there.
    const bool dark = window.lightness() < 128;
    return {Mix(window, Qt::black, dark ? 0.5 : 0.4), Mix(window, Qt::white, dark ? 0.3 : 0.8)};
}

PlayerPanel::PlayerPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("mmPanel");
}

void PlayerPanel::SetPlayer(QWidget* player) {
    player_ = player;
    player_->setParent(this);
    // Rows 0 and 1 hold the etched lines, so the player starts at row 2 and is two pixels shorter
    // than the panel.
    player_->move(0, 2);
    player_->resize(width(), height() - 2);
}

void PlayerPanel::paintEvent(QPaintEvent*) {
    const Etch etch = EtchFor(palette().color(QPalette::Window));
    QPainter painter(this);
    painter.setPen(etch.shadow);
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(etch.highlight);
    painter.drawLine(0, 1, width(), 1);
}

void PlayerPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (player_ == nullptr) return;
    int w = width() - player_->x();
    if (w >= 0) player_->resize(w, player_->height());
}

}  // namespace orvane
