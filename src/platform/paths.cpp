/*
 * Works out the program's folders from XDG_DATA_HOME, falling back to $HOME/.local/share, and to
 * ./.local/share when HOME is unset.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>

namespace orvane {

std::string ProgramFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // An empty XDG_DATA_HOME counts as unset, so the result never begins with a bare
    // "/orvane-viewer/".
    if (data != nullptr && data[0] != '\0') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : ".") + "/.local/share";
    }
    return base + "/orvane-viewer/";
}

void CreateProgramFolder() {
    std::error_code ec;
    std::filesystem::create_directories(ProgramFolder(), ec);
}

std::string ScratchFolder() {
    return ProgramFolder() + "temp/";
}

}  // namespace orvane
