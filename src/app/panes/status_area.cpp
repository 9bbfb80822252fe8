/*
 * Builds the status bar from a stretching text panel and two permanent panels at the right, one
 * for the picture scale and one holding the progress bar; both start hidden. While the bar is
 * busy, text set from outside is kept aside instead of shown, and it comes back when the busy
 * state ends. The bar can take the focus by Tab and then draws a focus frame around its text
 * panel. It reports menu requests and double-clicks as signals.
 */
#include "app/panes/status_area.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace orvane {

StatusArea::StatusArea(QWidget* parent) : QStatusBar(parent) {
    setObjectName("Status");
    setSizeGripEnabled(true);
    // Tab reaches the bar, so that the context-menu key opens its menu.
    setFocusPolicy(Qt::TabFocus);
    textPanel_ = new QLabel(this);
    textPanel_->setObjectName("Text");
    textPanel_->setTextInteractionFlags(Qt::NoTextInteraction);
    // A minimum width of 1 lets a long text be cut off instead of widening the bar.
    textPanel_->setMinimumWidth(1);
    addWidget(textPanel_, 1);

    scalePanel_ = new QLabel(this);
    scalePanel_->setObjectName("PictureScale");
    addPermanentWidget(scalePanel_);
    scalePanel_->hide();

    busyPanel_ = new QWidget(this);
    auto* layout = new QHBoxLayout(busyPanel_);
    layout->setContentsMargins(2, 2, 2, 2);
    progress_ = new QProgressBar(busyPanel_);
    progress_->setObjectName("Progress");
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(160);
    layout->addWidget(progress_);
    addPermanentWidget(busyPanel_);
    busyPanel_->hide();
}

void StatusArea::SetText(const QString& text) {
    if (busy_) {
        keptText_ = text;  // shown again when the busy state ends
        return;
    }
    ShowText(text);
}

// A text wider than the bar can be read whole in the panel's tooltip.
void StatusArea::ShowText(const QString& text) {
    textPanel_->setText(text);
    textPanel_->setToolTip(text);
}

QString StatusArea::text() const {
    return busy_ ? keptText_ : textPanel_->text();
}

void StatusArea::SetBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        // Saves the shown text, so later SetText calls made while busy only replace this saved
        // copy.
        keptText_ = textPanel_->text();
        textPanel_->setText("Loading...");
        progress_->setValue(0);
        busyPanel_->show();
    } else {
        busyPanel_->hide();
        ShowText(keptText_);
    }
    // The bar is painted at once, because a load keeps the event loop from running until it ends.
    repaint();
}

void StatusArea::SetProgress(double percent) {
    // The percent is truncated, so 42.9 shows as 42. A value equal to the one already shown skips
    // the repaint.
    int value = static_cast<int>(percent);
    if (value == progress_->value()) return;
    progress_->setValue(value < 0 ? 0 : (value > 100 ? 100 : value));
    progress_->repaint();
}

void StatusArea::SetPictureScale(const QString& text) {
    scalePanel_->setText(text);
    scalePanel_->setVisible(!text.isEmpty());
}

QString StatusArea::pictureScale() const {
    return scalePanel_->text();
}

int StatusArea::progress() const {
    return progress_->value();
}

void StatusArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) emit menuRequested(event->globalPosition().toPoint());
    QStatusBar::mouseReleaseEvent(event);
}

void StatusArea::contextMenuEvent(QContextMenuEvent* event) {
    // A menu event raised by the mouse is accepted without a signal, because the right-button
    // release already emits one.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        emit menuRequested(textPanel_->mapToGlobal(QPoint(0, 0)));
    }
    event->accept();
}

void StatusArea::focusInEvent(QFocusEvent* event) {
    QStatusBar::focusInEvent(event);
    // Repainting adds or removes the focus frame drawn in paintEvent.
    update();
}

void StatusArea::focusOutEvent(QFocusEvent* event) {
    QStatusBar::focusOutEvent(event);
    update();
}

// The focused bar marks its text panel as focused controls do.
void StatusArea::paintEvent(QPaintEvent* event) {
    QStatusBar::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = textPanel_->geometry();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void StatusArea::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClicked();
    QStatusBar::mouseDoubleClickEvent(event);
}

}  // namespace orvane
