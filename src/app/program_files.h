#pragma once

namespace orvane {

// Creates the program folder, its scratch folder and, when missing, the readme that the Help
// menu opens. Failures are ignored: later writes report their own.
void PrepareProgramFolder();

// Deletes every file in the scratch folder; the folder stays.
void EmptyScratchFolder();

}  // namespace orvane
