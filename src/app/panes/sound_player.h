#pragma once

#include <memory>

#include "app/tree/entry_activation.h"

namespace orvane {

class MciControl;

// The player control as activation sees it.
std::unique_ptr<SoundPlayer> MakeSoundPlayer(MciControl& control);

}  // namespace orvane
