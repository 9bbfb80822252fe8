// A sound entry: its header parsed and the WAV file built, stereo blocks rearranged.
#include "base/game_error.h"
#include "convert/sound_header.h"
#include "convert/sound_wav.h"
#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    fuzz::WriteGameFile("sound.sn", data, size);
    ByteRange entry = ByteRange::WholeFile(fuzz::GameFolder() + "sound.sn");
    try {
        SoundToWav(entry, SoundHeader::Parse(entry));
    } catch (const GameError&) {
    }
    return 0;
}
