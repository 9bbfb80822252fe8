#include "app/sound_player.h"

namespace orvane {

namespace {

// Until the player control is in place: nothing opens, so activation beeps.
class NoPlayer : public SoundPlayer {
public:
    void SetFilename(const std::string&) override {}
    std::string Filename() const override { return {}; }
    void Play() override {}
    void SetCaption(const std::string&) override {}
};

}  // namespace

std::unique_ptr<SoundPlayer> MakeSoundPlayer(ContentPanes&) { return std::make_unique<NoPlayer>(); }

}  // namespace orvane
