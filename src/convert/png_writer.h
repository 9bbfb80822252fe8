#pragma once

#include <string>

#include "convert/picture.h"

namespace orvane {

// The picture as a PNG file, compressed for speed rather than size: an 8-bit picture (a
// texture) as 8-bit indexed colour with its whole 256-colour palette, so that every index and
// colour is the one its 8-bit BMP holds; a true-colour picture as 8-bit RGB. The padding of the
// picture's rows is left out. Throws a GameError for a picture without pixels, one that passes
// the picture limits or whose buffer does not match its size, and when the PNG cannot be made.
std::string PngOf(const Picture& picture);

}  // namespace orvane
