/*
 * Holds the three panes of the window's right-hand side (text, picture and player), with only
 * activePane_'s widget laid out and shown at a time; the player can show the text pane above it.
 * The picture is either fitted to the pane or shown at zoom_, and can be panned by dragging when
 * it is larger than the pane. Wheel, mouse and context-menu events from the picture and the player
 * are caught in eventFilter and turned into signals for the window to act on; pictureViewChanged
 * follows changes to what the picture pane shows.
 */
#include "app/panes/content_panes.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/layout_rules.h"
#include "app/panes/picture_view.h"
#include "app/panes/picture_zoom.h"
#include "app/panes/player_panel.h"
#include "base/text_codec.h"

namespace orvane {

ContentPanes::ContentPanes(int playerHeight, QWidget* parent) : QWidget(parent) {
    setObjectName("Panel");

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("Text");
    text_->setReadOnly(true);
    // Record details run to lines of thousands of characters: unwrapped lines keep the pane
    // responsive, and the hexadecimal line stays one line.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTextStyle(InitialTextStyle());
    text_->hide();

    pic_ = new PictureView(this);
    pic_->setObjectName("Pic");
    // Filtered here so its wheel, mouse and menu events reach ContentPanes; the player's filter
    // below serves its menu.
    pic_->installEventFilter(this);
    pic_->setFocusPolicy(Qt::StrongFocus);  // so that the context-menu key reaches its menu
    pic_->hide();

    mmPanel_ = new PlayerPanel(this);
    mmPanel_->setFixedHeight(playerHeight);
    mmPanel_->installEventFilter(this);
    mmPanel_->hide();
}

QWidget* ContentPanes::PaneWidget(Pane pane) const {
    switch (pane) {
        case Pane::Text:
            return text_;
        case Pane::Picture:
            return pic_;
        case Pane::Player:
            return mmPanel_;
        case Pane::None:
            break;
    }
    // For None; ShowActivePane returns before it would use this.
    return nullptr;
}

void ContentPanes::HideActivePane() {
    if (QWidget* pane = PaneWidget(activePane_)) pane->hide();
    emit pictureViewChanged();
}

void ContentPanes::ShowActivePane() {
    // The text pane is hidden first so that under the player it comes back only when it holds
    // text.
    if (text_->isVisible()) text_->hide();
    if (activePane_ == Pane::None) return;
    if (activePane_ == Pane::Player && HasText()) text_->show();
    // Layout runs after the text pane is shown, since the player layout sizes the text only when
    // it is visible, and before the active pane shows, so that pane appears at its final place.
    Layout();
    PaneWidget(activePane_)->show();
    emit pictureViewChanged();
}

void ContentPanes::SetText(const std::string& bytes) {
    text_->setPlainText(DecodeText(bytes));
}

namespace {

// The document's position of a byte of its text: one character per byte, except that the
// document keeps each CR LF pair as one line break.
int DocumentPosition(std::string_view bytes, std::size_t byte) {
    byte = std::min(byte, bytes.size());
    std::size_t pairs = 0;
    for (std::size_t i = 1; i < byte; ++i) {
        if (bytes[i - 1] == '\r' && bytes[i] == '\n') ++pairs;
    }
    // "a\r\nb" with byte 3, the b: one pair lies before it, so the document position is 2, the b's
    // place in "a\nb". A byte past the end counts as the end.
    return static_cast<int>(byte - pairs);
}

}  // namespace

void ContentPanes::SelectText(std::string_view bytes, std::size_t start, std::size_t length) {
    QTextCursor cursor(text_->document());
    cursor.setPosition(DocumentPosition(bytes, start));
    cursor.setPosition(DocumentPosition(bytes, start + length), QTextCursor::KeepAnchor);
    text_->setTextCursor(cursor);
    text_->ensureCursorVisible();
}

bool ContentPanes::HasText() const {
    return !text_->document()->isEmpty();
}

TextStyle ContentPanes::InitialTextStyle() const {
    TextStyle style;
    QColor colour = text_->palette().color(QPalette::Text);
    // Packs the colour as 0x00BBGGRR with red in the low byte: red 0x12, green 0x34, blue 0x56
    // give 0x563412; SetTextStyle unpacks the same order.
    style.colour = static_cast<std::uint32_t>(colour.red()) |
                   static_cast<std::uint32_t>(colour.green()) << 8 |
                   static_cast<std::uint32_t>(colour.blue()) << 16;
    return style;
}

void ContentPanes::SetTextStyle(const TextStyle& style) {
    QFont font(QString::fromStdString(style.font.name));
    // Falls back to a monospace face when the named font is not found.
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(style.font.size);
    font.setWeight(static_cast<QFont::Weight>(style.font.weight));
    font.setItalic(style.font.italic);
    font.setUnderline(style.font.underline);
    font.setStrikeOut(style.font.strikeout);
    text_->setFont(font);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Text, QColor(style.colour & 0xFF, (style.colour >> 8) & 0xFF,
                                            (style.colour >> 16) & 0xFF));
    text_->setPalette(palette);
}

void ContentPanes::SetPicture(const QImage& picture, const std::string& name) {
    picture_ = picture;
    pictureName_ = name;
    pic_->SetPicture(picture);
    // A new picture clears any message left by an earlier one and starts at the pane's top-left
    // corner.
    pic_->SetMessage({});
    pic_->move(0, 0);
    // In fit mode the size is left to the next Layout.
    if (!scaleToFit_) pic_->resize(ZoomedSize());
}

void ContentPanes::SetScaleToFit(bool on) {
    if (on == scaleToFit_) return;
    scaleToFit_ = on;
    // Leaving fit mode restores the zoomed size; Layout then places the picture and decides
    // whether it can be dragged.
    if (!on && !picture_.isNull()) pic_->resize(ZoomedSize());
    SetDraggable(false);
    Layout();
}

// The zoom keeps whole pixels: a picture never shrinks below one pixel.
QSize ContentPanes::ZoomedSize() const {
    if (picture_.isNull()) return {0, 0};
    auto side = [this](int natural) {
        // A 3 x 5 picture at zoom 0.1 gives 0.3 and 0.5, rounded to 0 and 1, and raised to 1 x 1.
        return std::max(1, static_cast<int>(std::lround(natural * zoom_)));
    };
    return {side(picture_.width()), side(picture_.height())};
}

void ContentPanes::SetZoom(double zoom, QPoint anchor) {
    zoom_ = std::clamp(zoom, zoom::kSmallest, zoom::kLargest);
    // The clamped zoom is kept in fit mode too and used when fit mode ends.
    if (scaleToFit_ || picture_.isNull()) return;
    const QRect before = pic_->geometry();
    const QSize after = ZoomedSize();
    // The picture's point under the anchor, as a share of its size, stays under the anchor.
    const double shareX = before.width() > 0 ? double(anchor.x() - before.x()) / before.width() : 0;
    const double shareY =
        before.height() > 0 ? double(anchor.y() - before.y()) / before.height() : 0;
    // Left edge -100, width 400, anchor 100: share 0.5; at width 800 the new left is 100 - 400 =
    // -300, and Layout then pulls it back if a gap would show.
    pic_->setGeometry(anchor.x() - static_cast<int>(std::lround(shareX * after.width())),
                      anchor.y() - static_cast<int>(std::lround(shareY * after.height())),
                      after.width(), after.height());
    Layout();
}

double ContentPanes::PictureScale() const {
    if (picture_.isNull()) return 1;
    if (!scaleToFit_) return zoom_;
    return static_cast<double>(pic_->width()) / picture_.width();
}

QString ContentPanes::PictureScaleText() const {
    if (activePane_ != Pane::Picture || picture_.isNull() || !pic_->isVisible()) return {};
    return zoom::ScaleText(picture_.size(), PictureScale(), scaleToFit_);
}

void ContentPanes::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void ContentPanes::Layout() {
    const int SW = width();
    const int SH = height();
    switch (activePane_) {
        case Pane::None:
            return;
        case Pane::Player: {
            int top = SH - mmPanel_->height();
            mmPanel_->setGeometry(0, top, SW, mmPanel_->height());
            // A pane shorter than the player puts top below zero; the text height is then held at
            // 0.
            if (text_->isVisible()) text_->setGeometry(0, 0, SW, std::max(0, top));
            return;
        }
        case Pane::Text:
            text_->setGeometry(0, 0, SW, SH);
            return;
        case Pane::Picture:
            LayoutPicture();
            return;
    }
}

void ContentPanes::SetPictureMessage(const QString& message) {
    pic_->SetMessage(message);
    Layout();
}

void ContentPanes::LayoutPicture() {
    const int SW = width();
    const int SH = height();
    // Without a picture a message uses the whole pane; otherwise the picture is fitted, or at zoom
    // kept where it is unless a gap would show.
    if (picture_.isNull() && !pic_->message().isEmpty()) {
        pic_->setGeometry(0, 0, SW, SH);
    } else if (scaleToFit_) {
        layout::Box box = layout::FitPicture(picture_.width(), picture_.height(), SW, SH);
        pic_->setGeometry(box.left, box.top, box.width, box.height);
    } else {
        pic_->move(layout::PlaceAxis(SW, pic_->width(), pic_->x()),
                   layout::PlaceAxis(SH, pic_->height(), pic_->y()));
        SetDraggable(SW < pic_->width() || SH < pic_->height());
    }
    // Comes after the geometry, since in fit mode the scale is read from the picture's new width.
    pic_->SetSmooth(zoom::DrawnSmoothly(PictureScale(), scaleToFit_));
    emit pictureViewChanged();
}

void ContentPanes::SetDraggable(bool draggable) {
    draggable_ = draggable;
    pic_->setCursor(draggable ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void ContentPanes::wheelEvent(QWheelEvent* event) {
    if (!ZoomWheel(event, this)) QWidget::wheelEvent(event);
}

// Ctrl and the wheel zoom a shown picture around the pointer, one step for each notch.
bool ContentPanes::ZoomWheel(QWheelEvent* event, QWidget* over) {
    if (activePane_ != Pane::Picture || !(event->modifiers() & Qt::ControlModifier)) return false;
    // The turn accumulates across events, so a fine-grained wheel sending 40 at a time zooms one
    // step on every third event; what is left over carries to the next.
    wheelTurn_ += event->angleDelta().y();
    // The anchor is put in this widget's coordinates, those of the picture's geometry, whichever
    // widget the wheel was over.
    const QPoint anchor = over->mapTo(this, event->position().toPoint());
    constexpr int kNotch = 120;
    for (; wheelTurn_ >= kNotch; wheelTurn_ -= kNotch) emit zoomRequested(1, anchor);
    for (; wheelTurn_ <= -kNotch; wheelTurn_ += kNotch) emit zoomRequested(-1, anchor);
    event->accept();
    return true;
}

bool ContentPanes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pic_ && event->type() == QEvent::Wheel) {
        // Returning false when Ctrl is up lets the picture handle the wheel itself.
        return ZoomWheel(static_cast<QWheelEvent*>(event), pic_);
    }
    if (watched == pic_) return KeyboardMenu(event, pic_) || PictureMouse(event);
    // Every context-menu event on the player is consumed; its mouse menu comes from the
    // right-button release below.
    if (watched == mmPanel_ && KeyboardMenu(event, mmPanel_)) return true;
    if (watched == mmPanel_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            emit playerMenuRequested(mouse->globalPosition().toPoint());
        }
    }
    // Everything else, the player's right-button release included, still reaches its widget.
    return false;
}

// The context-menu key on a pane (or a control inside it) opens the pane's menu beside it; the
// mouse opens it as the right button comes up.
bool ContentPanes::KeyboardMenu(QEvent* event, QWidget* pane) {
    if (event->type() != QEvent::ContextMenu) return false;
    if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // A panned picture may start outside the pane: the menu shows at the pane's corner.
        QWidget* shown = pane == pic_ ? static_cast<QWidget*>(this) : pane;
        QPoint at = shown->mapToGlobal(QPoint(0, 0));
        if (pane == pic_) {
            emit pictureMenuRequested(at);
        } else {
            emit playerMenuRequested(at);
        }
    }
    // Mouse-made context-menu events are swallowed too, so a right click never opens a second menu
    // besides the one opened on release.
    return true;
}

// Pans a picture larger than the pane with the left button; the right button opens the picture
// menu unless a pan is under way; a double-click asks for scale-to-fit.
bool ContentPanes::PictureMouse(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && draggable_) {
                dragging_ = true;
                dragStart_ = mouse->position().toPoint();
                pic_->setCursor(Qt::ClosedHandCursor);
            }
            // The press goes on to the picture as well.
            return false;
        }
        case QEvent::MouseMove: {
            if (!dragging_) return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Positions are in the picture's own coordinates, which move with it: after each move
            // the pointer is back at dragStart_, so delta is the movement since the last event and
            // dragStart_ stays put.
            QPoint delta = mouse->position().toPoint() - dragStart_;
            int left = pic_->x();
            int top = pic_->y();
            if (width() < pic_->width()) {
                // Keeps the left edge within [width - picture width, 0]: pane 300, picture 500,
                // left -150, delta -100 gives -200.
                left = std::min(0, std::max(width() - pic_->width(), left + delta.x()));
            }
            if (height() < pic_->height()) {
                top = std::min(0, std::max(height() - pic_->height(), top + delta.y()));
            }
            pic_->move(left, top);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && dragging_) {
                dragging_ = false;
                pic_->setCursor(Qt::OpenHandCursor);
            } else if (mouse->button() == Qt::RightButton && !dragging_) {
                emit pictureMenuRequested(mouse->globalPosition().toPoint());
            }
            return false;
        }
        case QEvent::MouseButtonDblClick:
            emit pictureDoubleClicked();
            return true;
        default:
            return false;
    }
}

}  // namespace orvane
