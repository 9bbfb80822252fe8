#pragma once

#include <cstdint>

#include "platform/platform_services.h"

namespace orvane {

// The check marks of the menus that other parts of the window read.
struct ViewOptions {
    bool fileMode = true;         // "File Mode" (else "Script Mode"): how archives are read
    bool playStereoFiles = true;  // "Play &Stereo Files": stereo sounds are converted
    bool autoplay = false;        // "&Autoplay" and the player menu's "&Auto Play"
    bool autoSize = false;        // "&Auto Size": the picture pane fits its picture

    bool operator==(const ViewOptions&) const = default;
};

// The text pane's font and colour.
struct TextStyle {
    FontChoice font;
    std::uint32_t colour = 0;  // 0x00BBGGRR
};

}  // namespace orvane
