#pragma once

#include <cstdio>
#include <string>

namespace orvane::tool {

// The value of "--format": "bmp" (the default) or "png"; false, said on stderr, for any other.
inline bool ParsePictureFormat(const std::string& value, bool& png) {
    if (value != "bmp" && value != "png") {
        std::fprintf(stderr, "orvane-tool: unknown format %s (bmp, png)\n", value.c_str());
        return false;
    }
    png = value == "png";
    return true;
}

}  // namespace orvane::tool
