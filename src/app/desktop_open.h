#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace orvane {

class PlatformServices;

// What the desktop is asked to open, for the words of the notice when it cannot.
struct DesktopTarget {
    std::string path;      // a local file, or a folder ending in "/"
    const char* mimeType;  // the type whose application is asked for
    const char* typeName;  // "folders", "text files"
};

// Hands the target to the desktop. The text for the status bar when nothing could open it: no
// application set up for its type, or the desktop refused it; "" once it was handed over.
QString OpenOnDesktop(PlatformServices& services, const DesktopTarget& target);

// Opens an existing file or folder with the desktop, handing it over by its absolute path; the
// shell's result (above 32 when handed over), 0 when the path matches nothing.
int ShellOpen(PlatformServices& services, std::string_view path);

}  // namespace orvane
