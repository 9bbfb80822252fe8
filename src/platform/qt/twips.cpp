/*
 * Converts twips to pixels and back at the widget's vertical logical DPI, or 96 without one; at 96
 * one pixel is 15 twips.
 */
#include "platform/qt/twips.h"

#include <QWidget>
#include <cmath>

namespace orvane {

Twips::Twips(const QWidget* widget) {
    int dpi = widget != nullptr ? widget->logicalDpiY() : 96;
    perPixel_ = 1440.0 / (dpi > 0 ? dpi : 96);
}

int Twips::ToPixels(int twips) const {
    return static_cast<int>(std::lround(twips / perPixel_));
}
int Twips::ToTwips(int pixels) const {
    return static_cast<int>(std::lround(pixels * perPixel_));
}

}  // namespace orvane
