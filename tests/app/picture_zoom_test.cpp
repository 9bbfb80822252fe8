/*
 * Checks the zoom rules on their own: the scale one step up or down, when a scaled picture is
 * drawn smoothly, and the scale text for the status area.
 */
#include "app/panes/picture_zoom.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(PictureZoom, StepsAreWholeAboveOneAndHalvesBelow) {
    struct Case {
        double from;
        int direction;
        double to;
    };
    // Steps run 1/16, 1/8, 1/4, 1/2, 1, 2, 3, 4, 6 and 8, and stop at both ends. A scale above 8,
    // such as 12, goes to 8 in either direction.
    const Case cases[] = {
        {1, 1, 2},
        {2, 1, 3},
        {3, 1, 4},
        {4, 1, 6},
        {6, 1, 8},
        {8, 1, 8},
        {8, -1, 6},
        {1, -1, 0.5},
        {0.5, -1, 0.25},
        {1.0 / 16, -1, 1.0 / 16},
        {1.0 / 16, 1, 1.0 / 8},
        // A fitted scale between steps goes to the step beyond it.
        {2.5, 1, 3},
        {2.5, -1, 2},
        {0.7, 1, 1},
        {0.7, -1, 0.5},
        // A fitted scale a rounding away from a step counts as that step.
        {1.9995, 1, 3},
        {2.0004, -1, 1},
        {12, -1, 8},
        {12, 1, 8},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(zoom::Step(c.from, c.direction), c.to) << c.from << " " << c.direction;
    }
}

TEST(PictureZoom, EnlargedPixelsStaySharpExceptForFitsUpToTwice) {
    struct Case {
        double scale;
        bool fitted;
        bool smooth;
    };
    // Unfitted, only shrinking is smooth. A fitted scale is smooth up to 2 inclusive, so 2.01
    // fitted is drawn sharp.
    for (const Case& c : {Case{0.5, false, true}, Case{1, false, false}, Case{2, false, false},
                          Case{8, false, false}, Case{0.3, true, true}, Case{1.7, true, true},
                          Case{2, true, true}, Case{2.01, true, false}, Case{7.5, true, false}}) {
        EXPECT_EQ(zoom::DrawnSmoothly(c.scale, c.fitted), c.smooth) << c.scale << " " << c.fitted;
    }
}

TEST(PictureZoom, StatusTextGivesTheNaturalSizeAndTheScale) {
    EXPECT_EQ(zoom::ScaleText({16, 16}, 8, false), "16 x 16 pixels, 800%");
    EXPECT_EQ(zoom::ScaleText({640, 480}, 0.5, false), "640 x 480 pixels, 50%");
    // Fractional percentages keep their decimals, and a fitted scale adds "to fit".
    EXPECT_EQ(zoom::ScaleText({64, 32}, 3.125, true), "64 x 32 pixels, 312.5% to fit");
}

}  // namespace
}  // namespace orvane
