#pragma once

#include <string>

namespace orvane::testkit {

enum class BenchKinds {
    RawOnly,          // plain members only
    WithConversions,  // every fourth member plain; the others images, texture sets, sounds
};

// A generated game for benchmarks: folders F0, F1 ... of members each. With conversions, every
// fourth member is an image, a texture set (two textures) or a sound that the resource tree
// names "<stem>.wav"; names are unique across the game.
void WriteBenchGame(const std::string& folder, int folders, int members, BenchKinds kinds);

}  // namespace orvane::testkit
