#pragma once

namespace orvane {

// Registers the game's two video file types: the store's class values for ".bbb" and ".sss",
// and a shared-mime-info definition so that the desktop finds a player for them. Failures are
// ignored.
void RegisterVideoTypes();

// Whether the desktop has a default application for either of the game's video types.
bool DesktopHasVideoPlayer();

}  // namespace orvane
