/*
 * Scores how well an icon reads on a background. Colours are linearised, weighted into luminance
 * and compared as a ratio, and LegibleShare counts the blended pixels that reach ratio 3.
 */
#include "testkit/contrast.h"

#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace orvane::testkit {

namespace {

double Linear(double channel) {
    // Turns an sRGB channel in 0..1 into linear light; below the 0.03928 knee the curve is a
    // straight line.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

QColor Blend(QRgb pixel, const QColor& background) {
    const double alpha = qAlpha(pixel) / 255.0;
    auto mix = [alpha](int front, int back) {
        return static_cast<int>(std::lround(front * alpha + back * (1 - alpha)));
    };
    return QColor(mix(qRed(pixel), background.red()), mix(qGreen(pixel), background.green()),
                  mix(qBlue(pixel), background.blue()));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 offset keeps black finite: white on black gives 1.05 / 0.05 = 21, and equal colours
    // give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double LegibleShare(const QImage& icon, const QColor& background) {
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    int legible = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            // Pixels under half alpha count as neither drawn nor legible.
            if (qAlpha(pixel) < 128) continue;
            ++drawn;
            if (ContrastRatio(Blend(pixel, background), background) >= 3.0) ++legible;
        }
    }
    // An icon with no drawn pixels scores 0 instead of dividing by zero.
    return drawn == 0 ? 0.0 : static_cast<double>(legible) / drawn;
}

QImage Render(const QIcon& icon, int side, QIcon::Mode mode) {
    return icon.pixmap(QSize(side, side), 1.0, mode).toImage();
}

}  // namespace orvane::testkit
