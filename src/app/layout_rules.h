#pragma once

namespace orvane::layout {

// The window's geometry rules. They work in any one length unit (the window uses pixels; the
// rules were drawn up in twips, and tests use those figures).

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// The widest tree pane the splitter may give, in twips (the setting keeps it as a 16-bit number).
inline constexpr int kMaxTreeWidthTwips = 32767;

// The window was resized to W x H (status bar S high, splitter bar B wide): the tree pane
// shrinks only as far as W - S forces it; the right-hand pane takes the rest.
struct WindowPanes {
    int treeWidth;
    int treeHeight;
    int panelWidth;
};
WindowPanes LayoutWindow(int W, int H, int S, int B, int treeWidth);

// The tree pane's width while the splitter is dragged: the bar's new left edge, kept within
// [S, W - S] and at most maxTreeWidth.
int SplitterPosition(int barLeft, int pointerX, int dragStartX, int W, int S, int maxTreeWidth);

// A picture of natural size picW x picH stretched into a pane SW x SH, keeping its proportions
// and centred across the spare direction.
Box FitPicture(int picW, int picH, int SW, int SH);

// One axis of a picture shown at natural size: centred when it fits the pane, else kept so that
// no gap shows between its edge and the pane's.
int PlaceAxis(int paneSize, int pictureSize, int position);

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);

}  // namespace orvane::layout
