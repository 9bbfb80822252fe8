#pragma once

#include <functional>

#include "base/byte_range.h"
#include "convert/picture.h"

namespace orvane {

// Called with the share of the image decoded so far, 0 to 100, whenever it changes.
using ProgressFn = std::function<void(int percent)>;

// Decodes an XMG image entry. Never fails: a header that is cut short, an empty or oversized
// image gives an empty picture; damaged or missing run data leaves the affected pixels black.
Picture DecodeXmg(const ByteRange& entry, const ProgressFn& progress = {});

}  // namespace orvane
