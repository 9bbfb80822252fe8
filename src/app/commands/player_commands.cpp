/*
 * Builds the player panel's popup menu and runs its commands against PlayerControl. Play or Stop
 * is chosen by the player's mode when the menu opens. The Auto Play mark follows the autoplay
 * option through ViewerContext's optionsChanged signal, while OptionsCommands does the toggling.
 * Save As copies the converted sound from its scratch file, and Properties formats the player's
 * length with SoundLengthText.
 */
#include "app/commands/player_commands.h"

#include <QAction>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/commands/options_commands.h"
#include "app/viewer_context.h"
#include "base/game_error.h"
#include "extract/safe_file_name.h"
#include "extract/sound_conversion.h"
#include "platform/common_dialogs.h"
#include "platform/file_in_progress.h"
#include "player/player_control.h"
#include "player/wave_audio.h"

namespace orvane {

namespace {

std::string NumberText(double value) {
    char buffer[32];
    // With no format given, std::to_chars writes the shortest text that reads back as the same
    // double, without locale or trailing zeros: 12.5 gives "12.5" and 3.0 gives "3". 32 characters
    // hold any double.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string SoundLengthText(const std::string& caption, double lengthMs) {
    double seconds = lengthMs / 1000;
    std::string text = caption + "\n   length: ";
    // Under a minute, fractions are kept: 59999 ms reads "59.999 seconds".
    if (seconds < 60) return text + NumberText(seconds) + " seconds";
    // From a minute up, the length is rounded to whole seconds first: 125400 ms is 125.4 s, which
    // rounds to 125 and reads "2 minutes 5 seconds".
    auto whole = static_cast<long long>(std::nearbyint(seconds));
    return text + std::to_string(whole / 60) + " minutes " + std::to_string(whole % 60) +
           " seconds";
}

PlayerCommands::PlayerCommands(ViewerContext& context, PlayerControl& player,
                               OptionsCommands& options, PlatformServices& services)
    : CommandMenu("Player", "mnuPlayer", "mnuPlayer", services),
      context_(context),
      player_(player),
      options_(options) {
    AddItem("&Play", [this] { PlayOrStop(); });
    AddSeparator();
    // The toggling goes through OptionsCommands, so the Options menu's mark and this one change
    // together.
    AddCheckItem("&Auto Play", [this] { options_.ToggleAutoplay(); });
    AddItem("&Save As...", [this] { SaveAs(); });
    AddSeparator();
    AddItem("P&roperties...", [this] { Properties(); });
    connect(&context_, &ViewerContext::optionsChanged, this, &PlayerCommands::ShowMarks);
    ShowMarks();
}

void PlayerCommands::Show(const QPoint& globalPos) {
    // The mode can change between shows, so the caption is set each time the menu opens.
    UpdatePlayCaption();
    Popup(globalPos, kPlayStop);
}

void PlayerCommands::UpdatePlayCaption() {
    Item(kPlayStop)->setText(player_.Mode() == kModePlaying ? "Sto&p" : "&Play");
}

void PlayerCommands::PlayOrStop() {
    if (player_.Mode() == kModePlaying) {
        player_.Stop();
    } else {
        player_.Play();
    }
}

// Copies the converted sound that the player holds.
void PlayerCommands::SaveAs() {
    std::optional<std::string> path = AskSavePath(services_, SafeFileName(player_.Tag()));
    if (!path) return;
    std::string scratch = SoundScratchPath();
    // A sound still being converted is copied once it is whole.
    if (auto writing = FileInProgress::Find(scratch)) writing->WaitForEnd();
    std::error_code error;
    // The error_code overload does not throw. A missing scratch file is reported as
    // FileNotFoundError, and nothing is copied.
    if (!std::filesystem::is_regular_file(scratch, error)) {
        Report(FileNotFoundError());
        return;
    }
    // A file already at the chosen path is replaced.
    std::filesystem::copy_file(scratch, *path, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error)
        throw GameError(kPathFileAccessError, "Cannot write " + *path + ": " + error.message());
}

void PlayerCommands::Properties() {
    // The player gives its length as text in milliseconds. std::stod throws std::invalid_argument
    // on text that is not a number.
    double length = std::stod(player_.Length());
    services_.ShowMessage(
        {SoundLengthText(player_.Tag(), length), "", MessageIcon::None, MessageButtons::Ok});
}

void PlayerCommands::ShowMarks() {
    Item(kAutoPlay)->setChecked(context_.options().autoplay);
}

}  // namespace orvane
