#pragma once

#include "app/commands/command_menu.h"

class QPoint;

namespace orvane {

class PlayerControl;
class OptionsCommands;
class ViewerContext;

// The player panel's menu ("mnuPlayer"): play or stop, the autoplay option, saving the
// converted sound and its length. Errors are reported under "mnuPlayer".
class PlayerCommands : public CommandMenu {
    Q_OBJECT
public:
    enum Index { kPlayStop = 0, kAutoPlay = 2, kSaveAs = 3, kProperties = 5 };

    PlayerCommands(ViewerContext& context, PlayerControl& player, OptionsCommands& options,
                   PlatformServices& services);

    // The first item reads "Sto&p" while the player plays and "&Play" otherwise.
    void Show(const QPoint& globalPos);
    void UpdatePlayCaption();

private:
    void PlayOrStop();
    void SaveAs();
    void Properties();
    void ShowMarks();

    ViewerContext& context_;
    PlayerControl& player_;
    OptionsCommands& options_;
};

// The text of the player's "P&roperties..." box for a sound of lengthMs milliseconds.
std::string SoundLengthText(const std::string& caption, double lengthMs);

}  // namespace orvane
