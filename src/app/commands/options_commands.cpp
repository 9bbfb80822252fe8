#include "app/commands/options_commands.h"

#include <QAction>

#include "app/viewer_context.h"
#include "base/text_codec.h"
#include "gamedata/game_files.h"
#include "gamedata/game_search.h"
#include "platform/common_dialogs.h"

namespace orvane {

OptionsCommands::OptionsCommands(ViewerContext& context, const GameLocation& location,
                                 PlatformServices& services)
    : CommandMenu("&Options", "mnuOptions", "mnuOptions", services),
      context_(context),
      location_(location) {
    AddItem("&Font...", [this] { ChooseFont(); });
    AddItem("Orvane Path", [this] { ShowGamePath(); });
    AddCheckItem("Play &Stereo Files",
                 [this] { context_.SetPlayStereoFiles(!context_.options().playStereoFiles); });
    AddCheckItem("&Autoplay", [this] { ToggleAutoplay(); });
    connect(&context_, &ViewerContext::optionsChanged, this, &OptionsCommands::ShowMarks);
    ShowMarks();
}

void OptionsCommands::ToggleAutoplay() {
    context_.SetAutoplay(!context_.options().autoplay);
}

// A confirmed dialog replaces the font and the colour; a cancelled one changes nothing.
void OptionsCommands::ChooseFont() {
    TextStyle style = context_.textStyle();
    if (ChooseFontDialog(services_, style.font, style.colour)) context_.SetTextStyle(style);
}

// The install folder, and where it came from (the store, a Wine prefix, a CD...).
void OptionsCommands::ShowGamePath() {
    services_.ShowMessage({DescribeGamePath(location_), "", MessageIcon::None, MessageButtons::Ok});
}

// A checkable item turns its own mark as it is chosen; the marks always show the options.
void OptionsCommands::ShowMarks() {
    Item(kPlayStereoFiles)->setChecked(context_.options().playStereoFiles);
    Item(kAutoplay)->setChecked(context_.options().autoplay);
}

}  // namespace orvane
