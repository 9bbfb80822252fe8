#include "testkit/demo_media.h"

namespace orvane::testkit {

// Stand-ins until the converters' writers exist: a sound header with its channel flag, and
// bytes for pictures.
std::string DemoSound(SoundKind kind, int) {
    bool stereo = kind == SoundKind::PcmStereo || kind == SoundKind::AdpcmStereo;
    std::string header = std::string("Sound 1", 7) + '\0' + " 4 " + (stereo ? "1" : "0") + " 0 ";
    return header + std::string(4, '\0');
}

std::string DemoImage(int) { return "image"; }
std::string DemoTextureSet(int) { return "BIFF"; }

}  // namespace orvane::testkit
