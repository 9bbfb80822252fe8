/*
 * Places the tree, the splitter bar and the content panel side by side in the central widget, with
 * the sizes derived by the rules in layout_rules. The tree width is the only state kept: a bar
 * drag recomputes it from the drag's start and current x, and each Apply passes it through
 * LayoutWindow and keeps whatever width comes back. Twip sizes are turned into pixels where they
 * are used.
 */
#include "app/window_layout.h"

#include <QStatusBar>
#include <algorithm>

#include "app/layout_rules.h"
#include "app/panes/splitter_bar.h"
#include "platform/qt/twips.h"

namespace orvane {

namespace {
// Sizes of the window's design, in twips.
constexpr int kSplitterWidthTwips = 45;
constexpr int kInitialTreeWidthTwips = 2800;
}  // namespace

WindowLayout::WindowLayout(QWidget& central, QWidget& tree, SplitterBar& bar, QWidget& panel,
                           QStatusBar& status, const Twips& twips)
    : QObject(&central),
      central_(central),
      tree_(tree),
      bar_(bar),
      panel_(panel),
      status_(status),
      twips_(twips),
      treeWidth_(twips.ToPixels(kInitialTreeWidthTwips)) {
    // The x where the drag began is kept, so that each later position is measured against it.
    connect(&bar_, &SplitterBar::dragStarted, this, [this](int x) { dragStartX_ = x; });
    connect(&bar_, &SplitterBar::dragged, this, [this](int x) {
        int S = status_.height();
        treeWidth_ = layout::SplitterPosition(bar_.x(), x, dragStartX_, central_.width(), S,
                                              twips_.ToPixels(layout::kMaxTreeWidthTwips));
        Apply();
    });
}

void WindowLayout::Apply() {
    int W = central_.width();
    int H = central_.height();
    int S = status_.height();
    int B = twips_.ToPixels(kSplitterWidthTwips);
    // The status bar lies outside the central area here, so the panes take its full height.
    auto panes = layout::LayoutWindow(W, H + S, S, B, treeWidth_);
    // The width LayoutWindow settled on is stored unclamped for the next Apply or drag; only the
    // geometry below is clamped.
    treeWidth_ = panes.treeWidth;
    // Negative sizes from the rules are clamped to 0 before they reach setGeometry.
    int treeWidth = std::max(0, panes.treeWidth);
    int height = std::max(0, panes.treeHeight);
    tree_.setGeometry(0, 0, treeWidth, height);
    bar_.setGeometry(treeWidth, 0, B, height);
    panel_.setGeometry(treeWidth + B, 0, std::max(0, panes.panelWidth), height);
}

}  // namespace orvane
