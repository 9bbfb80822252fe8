#pragma once

#include <set>
#include <string>
#include <vector>

#include "testkit/archives.h"

namespace orvane::testkit {

// Members named to escape the folder they are saved into: "..", ".", "", "a/b",
// "..\\..\\up", "/abs", "x:y", "<q>?", and a name with high Windows-1252 bytes.
std::vector<Member> HostileMembers();

// A game whose one folder "Odd" holds those members and a texture set whose textures are named
// "../../tex.bmp" and "..". Returns the file names that saving every entry of "Odd" (with
// the texture set walked) must write, as UTF-8.
std::set<std::string> WriteHostileNamesGame(const std::string& folder);

inline constexpr const char* kHostileFolderKey = "Odd\\Odd.xarc";

}  // namespace orvane::testkit
