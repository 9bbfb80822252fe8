#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

namespace orvane::testkit {

// The contrast ratio of two colours as accessibility guidelines define it: 1 (none) to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// The share (0 to 1) of an icon's drawn pixels that stand out from the background it is shown
// on: mostly opaque, and at a contrast ratio of at least 3 to the background once blended on it.
double LegibleShare(const QImage& icon, const QColor& background);

// The icon drawn at side x side pixels, in its normal or disabled mode.
QImage Render(const QIcon& icon, int side, QIcon::Mode mode = QIcon::Normal);

}  // namespace orvane::testkit
