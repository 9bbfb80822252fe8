#pragma once

#include <functional>
#include <optional>

#include "base/byte_range.h"
#include "convert/picture.h"

namespace orvane {

// Called with the share of the image decoded so far, 0 to 100, whenever it changes.
using ProgressFn = std::function<void(int percent)>;

// Decodes an XMG image entry. A header that is cut short or gives no pixels yields an empty
// picture; damaged or missing run data leaves the affected pixels black. Throws only for a size
// past the picture limits, naming the limit.
Picture DecodeXmg(const ByteRange& entry, const ProgressFn& progress = {});

// The sides DecodeXmg gives the picture, read from the header alone: nothing when the header
// is cut short or gives no pixels; throws as DecodeXmg does for a size past the limits.
std::optional<PictureSize> XmgPictureSize(const ByteRange& entry);

}  // namespace orvane
