#pragma once

#include <string>

namespace orvane {

// The program's own folder, "$XDG_DATA_HOME/orvane-viewer/" (default ~/.local/share), ending
// in "/". It holds the scratch folder, the copy of the root archive and readme.txt.
std::string ProgramFolder();
// Creates the program folder when missing; failures are ignored (later writes report them).
void CreateProgramFolder();
// The scratch folder "temp/" inside the program folder, ending in "/".
std::string ScratchFolder();

}  // namespace orvane
