#pragma once

#include <map>
#include <string>
#include <vector>

#include "testkit/archives.h"

namespace orvane::testkit {

// Small well-formed inputs for each fuzz target, by the target's name, for libFuzzer to mutate.
std::map<std::string, std::vector<std::string>> FuzzSeeds();

// The members that the resource-tree target lists beside the tree it is given, so that records
// have members to take over: a plain file, a mono and a stereo sound, an image and a texture set.
std::vector<Member> FuzzXrcMembers();

}  // namespace orvane::testkit
