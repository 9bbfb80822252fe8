// The player's button glyphs take the palette's button text colour, light or dark.
#include "player/tinted_glyph.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "player/player_control.h"
#include "testkit/contrast.h"

namespace orvane {
namespace {

class PaletteScope {
public:
    explicit PaletteScope(const QPalette& palette) : old_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(old_); }

private:
    QPalette old_;
};

TEST(TintedGlyph, StandsOutFromTheButtonsOfLightAndDarkPalettes) {
    PlayerControl control;  // makes the glyph resources available
    for (const char* button : {"#efefef", "#31363b", "#000000"}) {
        SCOPED_TRACE(button);
        PaletteScope scope{QPalette(QColor(button))};
        const QColor face = QApplication::palette().color(QPalette::Button);
        for (const char* glyph : {"play", "stop", "prev", "next"}) {
            SCOPED_TRACE(glyph);
            const QIcon icon = TintedGlyph(QStringLiteral(":/player/%1.svg").arg(glyph));
            EXPECT_GE(testkit::LegibleShare(testkit::Render(icon, 16), face), 0.9);
            // Drawn for a screen of two device pixels per point, at its full resolution.
            EXPECT_EQ(icon.pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
        }
        // Disabled glyphs are drawn in the disabled text colour instead.
        const QIcon play = TintedGlyph(":/player/play.svg");
        const QImage disabled = testkit::Render(play, 16, QIcon::Disabled);
        const QColor expected =
            QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
        EXPECT_EQ(disabled.pixelColor(8, 8).rgb(), expected.rgb());
    }
}

}  // namespace
}  // namespace orvane
