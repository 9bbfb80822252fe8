#include "app/panes/picture_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace orvane {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureView::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PictureView::SetMessage(const QString& message) {
    message_ = message;
    update();
}

void PictureView::SetSmooth(bool smooth) {
    if (smooth == smooth_) return;
    smooth_ = smooth;
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    if (width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                         message_);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    // Smooth drawing blends neighbours across the painted area's edge: the whole picture is
    // drawn, clipped to the area.
    if (smooth_) {
        painter.drawImage(QRectF(rect()), picture_);
        return;
    }
    // Sharp pixels: only the picture's pixels that cover the area, whole pixels, drawn where
    // they fall, so the edges between pixels land in the same places whichever part is painted.
    const double sx = static_cast<double>(width()) / picture_.width();
    const double sy = static_cast<double>(height()) / picture_.height();
    const QRect area = event->rect();
    const int left = std::max(0, static_cast<int>(std::floor(area.left() / sx)));
    const int top = std::max(0, static_cast<int>(std::floor(area.top() / sy)));
    const int right =
        std::min(picture_.width(), static_cast<int>(std::ceil((area.right() + 1) / sx)));
    const int bottom =
        std::min(picture_.height(), static_cast<int>(std::ceil((area.bottom() + 1) / sy)));
    if (right <= left || bottom <= top) return;
    const QRectF target(left * sx, top * sy, (right - left) * sx, (bottom - top) * sy);
    painter.drawImage(target, picture_, QRectF(left, top, right - left, bottom - top));
}

}  // namespace orvane
