#pragma once

#include "app/commands/command_menu.h"

namespace orvane {

struct GameLocation;
class ViewerContext;

// The Options menu ("mnuOptions"): the text pane's font and colour, where the game is, and the
// two playing options. Errors are reported under "mnuOptions".
class OptionsCommands : public CommandMenu {
    Q_OBJECT
public:
    enum Index { kFont = 0, kGamePath = 1, kPlayStereoFiles = 2, kAutoplay = 3 };

    OptionsCommands(ViewerContext& context, const GameLocation& location,
                    PlatformServices& services);

    // "&Autoplay" and the player menu's "&Auto Play": both marks change together.
    void ToggleAutoplay();

private:
    void ChooseFont();
    void ShowGamePath();
    void ShowMarks();

    ViewerContext& context_;
    const GameLocation& location_;
};

}  // namespace orvane
