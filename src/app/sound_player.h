#pragma once

#include <memory>

#include "app/entry_activation.h"

namespace orvane {

class ContentPanes;

// The player shown in the player panel, as activation sees it.
std::unique_ptr<SoundPlayer> MakeSoundPlayer(ContentPanes& panes);

}  // namespace orvane
