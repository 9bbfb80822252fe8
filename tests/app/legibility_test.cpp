// The window stays legible on light and dark desktop palettes: the tree's own icons and the
// player panel's etched edge.
#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>

#include "app/panes/player_panel.h"
#include "app/tree/tree_icons.h"
#include "testkit/contrast.h"

namespace orvane {
namespace {

// The list background of a light and of a dark desktop theme.
const QColor kLightBase("#ffffff");
const QColor kDarkBase("#232629");

// The project's own tree icons stand in wherever the desktop's theme has none: each must show
// its shape on either background (the folders show theirs by the outline on white).
TEST(Legibility, OwnTreeIconsShowOnLightAndDarkLists) {
    TreeIcons icons;  // makes the icon resources available
    const QStringList names = QDir(":/tree").entryList();
    ASSERT_GE(names.size(), 11);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage image = testkit::Render(QIcon(":/tree/" + name), 16);
        EXPECT_GE(testkit::LegibleShare(image, kLightBase), 0.2);
        EXPECT_GE(testkit::LegibleShare(image, kDarkBase), 0.2);
    }
}

TEST(Legibility, EtchedEdgeShowsOnEveryWindowColour) {
    for (const char* window :
         {"#ffffff", "#efefef", "#d4d0c8", "#808080", "#475057", "#353535", "#2a2e32", "#000000"}) {
        SCOPED_TRACE(window);
        const QColor colour(window);
        const Etch etch = EtchFor(colour);
        EXPECT_LE(etch.shadow.lightness(), colour.lightness());
        EXPECT_GE(etch.highlight.lightness(), colour.lightness());
        EXPECT_GE(std::max(testkit::ContrastRatio(etch.shadow, colour),
                           testkit::ContrastRatio(etch.highlight, colour)),
                  2.0);
    }
}

}  // namespace
}  // namespace orvane
