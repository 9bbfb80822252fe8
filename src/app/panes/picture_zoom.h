#pragma once

#include <QSize>
#include <QString>

namespace orvane::zoom {

// The zoom steps of the picture pane: 1x, 2x, 3x, 4x, 6x, 8x, and halves below 1x down to 1/16.
inline constexpr double kLargest = 8;
inline constexpr double kSmallest = 1.0 / 16;

// The next step above (direction > 0) or below (direction < 0) the scale, which need not be a
// step itself (a fitted picture's); the scale's own end step when there is none further.
double Step(double scale, int direction);

// Whether a picture shown at the scale is drawn smoothly: reductions and fitted pictures up to
// 2x are; enlargements show their pixels as sharp squares.
bool DrawnSmoothly(double scale, bool fitted);

// What the status bar says of a shown picture: "64 x 32 pixels, 800%"; "..., 312% to fit".
QString ScaleText(QSize natural, double scale, bool fitted);

}  // namespace orvane::zoom
