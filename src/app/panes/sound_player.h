#pragma once

#include <memory>

#include "app/tree/entry_activation.h"

namespace orvane {

class PlayerControl;

// The player control as activation sees it.
std::unique_ptr<SoundPlayer> MakeSoundPlayer(PlayerControl& control);

}  // namespace orvane
