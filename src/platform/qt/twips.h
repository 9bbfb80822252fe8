#pragma once

class QWidget;

namespace orvane {

// Lengths are given in twips (1440 per inch); this is the one place they become pixels.
class Twips {
public:
    explicit Twips(const QWidget* widget);
    explicit Twips(double twipsPerPixel) : perPixel_(twipsPerPixel) {}

    int ToPixels(int twips) const;
    int ToTwips(int pixels) const;

private:
    double perPixel_;
};

}  // namespace orvane
