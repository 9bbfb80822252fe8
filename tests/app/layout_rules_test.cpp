#include "app/layout_rules.h"

#include <gtest/gtest.h>

namespace orvane::layout {
namespace {

// Figures in twips, as the window's design gives them.
TEST(LayoutRules, ScaleToFitKeepsTheProportionsAndCentres) {
    struct Case {
        int paneW, paneH;
        Box expected;
    } cases[] = {
        {3000, 3000, {0, 750, 3000, 1500}},
        {1000, 3000, {0, 1250, 1000, 500}},
        {3000, 1000, {500, 0, 2000, 1000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitPicture(2000, 1000, c.paneW, c.paneH), c.expected)
            << c.paneW << " x " << c.paneH;
    }
}

TEST(LayoutRules, PictureAtNaturalSizeIsCentredOrKeptAgainstTheEdges) {
    struct Case {
        int pane, picture, position, expected;
    } cases[] = {
        {1000, 400, -50, 300},     // fits: centred
        {1000, 1500, 20, 0},       // larger: no gap on the left
        {1000, 1500, -600, -500},  // larger: no gap on the right
        {1000, 1500, -200, -200},  // larger: any position in between stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceAxis(c.pane, c.picture, c.position), c.expected);
    }
}

TEST(LayoutRules, WindowShrinksTheTreeOnlyAsFarAsItMust) {
    // S = 300 (status bar), B = 45 (splitter bar).
    WindowPanes wide = LayoutWindow(6000, 4000, 300, 45, 2000);
    EXPECT_EQ(wide.treeWidth, 2000);
    EXPECT_EQ(wide.panelWidth, 6000 - 2000 - 45);
    EXPECT_EQ(wide.treeHeight, 3700);

    WindowPanes narrow = LayoutWindow(2100, 4000, 300, 45, 2000);
    EXPECT_EQ(narrow.treeWidth, 1800);
    EXPECT_EQ(narrow.panelWidth, 300 - 45);
}

TEST(LayoutRules, SplitterStaysBetweenTheStatusBarHeightAndTheRightEdge) {
    EXPECT_EQ(SplitterPosition(2000, -5000, 10, 6000, 300, kMaxTreeWidthTwips), 300);
    EXPECT_EQ(SplitterPosition(2000, 9000, 10, 6000, 300, kMaxTreeWidthTwips), 5700);
    EXPECT_EQ(SplitterPosition(2000, 110, 10, 6000, 300, kMaxTreeWidthTwips), 2100);
    // A window wider than the setting can hold: clamped, not failed.
    EXPECT_EQ(SplitterPosition(2000, 60000, 0, 90000, 300, kMaxTreeWidthTwips), 32767);
}

TEST(LayoutRules, RoundsHalvesToEven) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
}

}  // namespace
}  // namespace orvane::layout
