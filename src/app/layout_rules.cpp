/*
 * Pure arithmetic for the pane sizes, the splitter drag and picture placement.
 */
#include "app/layout_rules.h"

#include <cmath>

namespace orvane::layout {

int RoundHalfEven(double value) {
    // Relies on the default rounding mode, nearest with ties to even: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

WindowPanes LayoutWindow(int W, int H, int S, int B, int treeWidth) {
    if (W - S < treeWidth) treeWidth = W - S;
    // W 1000, S 20, B 4, tree 1200: the tree becomes 980 wide and the panel 16.
    return {treeWidth, H - S, W - treeWidth - B};
}

int SplitterPosition(int barLeft, int pointerX, int dragStartX, int W, int S, int maxTreeWidth) {
    int pos = barLeft + pointerX - dragStartX;
    if (pos < S)
        pos = S;
    else if (W - S < pos)
        pos = W - S;
    if (pos > maxTreeWidth) pos = maxTreeWidth;
    return pos;
}

Box FitPicture(int picW, int picH, int SW, int SH) {
    if (picW <= 0 || picH <= 0 || SW <= 0 || SH <= 0) return {0, 0, SW, SH};
    float r = static_cast<float>(picW) / static_cast<float>(picH);
    if (static_cast<float>(SW) / static_cast<float>(SH) < r) {
        // A picture wider than the pane's proportion: 200 x 100 in 300 x 300 gives r 2, height
        // 150, top 75.
        int h = RoundHalfEven(SW / r);
        int t = RoundHalfEven((SH - h) / 2.0);
        return {0, t, SW, h};
    }
    int w = RoundHalfEven(SH * r);
    int l = RoundHalfEven((SW - w) / 2.0);
    return {l, 0, w, SH};
}

int PlaceAxis(int paneSize, int pictureSize, int position) {
    if (paneSize >= pictureSize) return (paneSize - pictureSize) / 2;
    if (position > 0) return 0;
    // Pane 100, picture 300: position 20 becomes 0; position -250 would leave a 50 gap on the
    // right and becomes -200.
    if (position + pictureSize < paneSize) return paneSize - pictureSize;
    return position;
}

}  // namespace orvane::layout
