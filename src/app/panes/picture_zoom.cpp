/*
 * Walks a fixed ladder of zoom steps and describes a shown scale. Scales within a thousandth of a
 * step count as that step, so a fitted scale of 2.0005 steps up to 3, not to 2.
 */
#include "app/panes/picture_zoom.h"

#include <array>
#include <cmath>

namespace orvane::zoom {

namespace {

constexpr std::array<double, 10> kSteps = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1, 2, 3, 4, 6, 8};
// Scales this close to a step count as that step (a fitted scale comes from rounded pixels).
constexpr double kSameScale = 1e-3;

}  // namespace

double Step(double scale, int direction) {
    if (direction > 0) {
        for (double step : kSteps) {
            if (step > scale * (1 + kSameScale)) return step;
        }
        return kLargest;
    }
    for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it) {
        if (*it < scale * (1 - kSameScale)) return *it;
    }
    return kSmallest;
}

bool DrawnSmoothly(double scale, bool fitted) {
    return scale < 1 || (fitted && scale <= 2);
}

QString ScaleText(QSize natural, double scale, bool fitted) {
    // The percentage is rounded to tenths: a scale of 3.1234 becomes 312.3.
    QString text = QString("%1 x %2 pixels, %3%")
                       .arg(natural.width())
                       .arg(natural.height())
                       .arg(std::round(scale * 1000) / 10);
    return fitted ? text + " to fit" : text;
}

}  // namespace orvane::zoom
