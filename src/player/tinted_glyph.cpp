/*
 * Wraps an SVG icon in an icon engine that recolours its shape. The pixmap method renders the SVG,
 * then fills the result in the palette's button text colour, keeping only the shape's opaque
 * pixels. The paint method asks the pixmap method for a pixmap sized to the painter's device pixel
 * ratio and draws it.
 */
#include "player/tinted_glyph.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>

namespace orvane {

namespace {

class TintedGlyphEngine : public QIconEngine {
public:
    explicit TintedGlyphEngine(const QString& resource) : resource_(resource), shape_(resource) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Always rendered in the Normal mode, so the disabled look comes only from the palette's
        // Disabled colour, not from the source icon's own greying.
        QPixmap pixmap = shape_.pixmap(size, 1.0, QIcon::Normal, state);
        if (pixmap.isNull()) return pixmap;
        // Read at each call, so a pixmap made after a palette change takes the new colour.
        const QPalette palette = QGuiApplication::palette();
        const QPalette::ColorGroup group =
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        QPainter painter(&pixmap);
        // SourceIn keeps the glyph's alpha and replaces its colour, so transparent pixels stay
        // transparent after the fill.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), palette.color(group, QPalette::ButtonText));
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        // A 16x16 rect at ratio 2 asks for 32x32 pixels, then marks them as ratio 2 so they cover
        // 16x16 logical pixels.
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State state) override {
        return shape_.actualSize(size, QIcon::Normal, state);
    }

    QIconEngine* clone() const override { return new TintedGlyphEngine(resource_); }
    QString key() const override { return QStringLiteral("orvane-tinted-glyph"); }

private:
    QString resource_;
    QIcon shape_;
};

}  // namespace

QIcon TintedGlyph(const QString& svgResource) {
    return QIcon(new TintedGlyphEngine(svgResource));
}

}  // namespace orvane
