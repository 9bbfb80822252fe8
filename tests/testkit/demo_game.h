#pragma once

#include <string>

namespace orvane::testkit {

// Writes a small complete game into folder (created when missing): the root archive with named
// and numbered folders (one of them missing), the "Static" archive with extra folders beside
// it, and in every present folder an archive whose resource tree uses every record type.
void WriteDemoGame(const std::string& folder);

}  // namespace orvane::testkit
