#pragma once

#include <string>

namespace orvane::testkit {

enum class SoundKind { PcmMono, PcmStereo, AdpcmMono, AdpcmStereo };

// Media entries of the demo game; variant picks one of several pieces of each kind.
std::string DemoSound(SoundKind kind, int variant);
std::string DemoImage(int variant);
std::string DemoTextureSet(int variant);

}  // namespace orvane::testkit
