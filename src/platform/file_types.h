#pragma once

#include <string>
#include <string_view>

namespace orvane {

// One of the game's two video types: its extension, the desktop's name of the type, and the
// name users know it by.
struct VideoType {
    const char* extension;
    const char* mimeType;
    const char* name;
};

// The video type of a lower-case extension ("bbb", "sss"); nullptr for any other.
const VideoType* VideoTypeFor(std::string_view extension);

// Registers the game's two video file types: the store's class values for ".bbb" and ".sss",
// and a shared-mime-info definition so that the desktop finds a player for them. Failures are
// ignored.
void RegisterVideoTypes();

// Whether the desktop has a default application for either of the game's video types.
bool DesktopHasVideoPlayer();

// Whether the desktop has a default application for the type. True when the desktop cannot be
// asked (no xdg-mime): the hand-over then decides.
bool DesktopHasApplicationFor(const std::string& mimeType);

}  // namespace orvane
