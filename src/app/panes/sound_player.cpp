/*
 * Adapts the player control to the SoundPlayer interface used by activation. Each call is
 * forwarded unchanged, and the caption goes to the control's tag. The adapter holds a reference,
 * so the control must outlive it.
 */
#include "app/panes/sound_player.h"

#include "player/player_control.h"

namespace orvane {

namespace {

class ControlPlayer : public SoundPlayer {
public:
    explicit ControlPlayer(PlayerControl& control) : control_(control) {}
    void SetFilename(const std::string& path) override { control_.SetFilename(path); }
    std::string Filename() const override { return control_.Filename(); }
    void Play() override { control_.Play(); }
    void SetCaption(const std::string& caption) override { control_.SetTag(caption); }

private:
    PlayerControl& control_;
};

}  // namespace

std::unique_ptr<SoundPlayer> MakeSoundPlayer(PlayerControl& control) {
    return std::make_unique<ControlPlayer>(control);
}

}  // namespace orvane
