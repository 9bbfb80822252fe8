#pragma once

#include <QIcon>
#include <QString>

namespace orvane {

// A one-colour glyph (an SVG whose shape is all that counts) drawn in the button text colour of
// the application's palette, so that it stays legible on light and dark desktops alike and
// follows a change of palette; greyed in the disabled mode.
QIcon TintedGlyph(const QString& svgResource);

}  // namespace orvane
