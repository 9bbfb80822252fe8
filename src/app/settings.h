#pragma once

#include <string>

#include "app/view_options.h"
#include "platform/registry.h"

namespace orvane {

// Where the main window is and how it is shown. Lengths are in twips.
struct WindowPlacement {
    enum State { kNormal = 0, kMinimized = 1, kMaximized = 2 };
    int state = kNormal;
    // The outer frame.
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double splitter = 0;  // the tree pane's width
};

// What the settings hold of the window's state.
struct SettingsValues {
    WindowPlacement placement;
    TextStyle text;
    ViewOptions options;
};

// The settings kept under "Software\Tamsor\Orvane Viewer" in the store: eighteen string values,
// read once as the window loads and written once as it unloads.
class Settings {
public:
    // Loads the store file once.
    explicit Settings(std::string storePath = RegistryPath());

    // The stored values laid over current, in the order they are read. A value that is absent or
    // not a string keeps the current one; the first value that does not convert ends the reading
    // there, so it and every later value keep theirs. "Play Stereo Files" is never stored.
    SettingsValues Read(SettingsValues current);

    // Writes every value: the window's bounds only when it is in the normal state (a maximized
    // or minimized window leaves the last normal bounds stored). The store file is read again
    // and replaced in one step, so values written meanwhile under other keys stay and no reader
    // ever sees a half-written file. False when the file could not be written. A file that is
    // not a settings store is never replaced: the values stay in memory for this run.
    bool Write(const SettingsValues& values);

    // Why the store file was not read and will not be replaced, as one message for the user;
    // "" when it was read (or is missing).
    std::string StoreNotice() const;

    // The Save All Files dialog's remembered choices (five digits; "" until first chosen).
    std::string saveAllChoices;

private:
    std::string storePath_;
    RegistryFile store_;
};

}  // namespace orvane
