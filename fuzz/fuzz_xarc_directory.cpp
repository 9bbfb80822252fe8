// An archive's directory walked entry by entry, and the name it stores for itself.
#include "base/game_error.h"
#include "fuzz_game.h"
#include "gamedata/xarc_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    fuzz::WriteGameFile("d.xarc", data, size);
    const ByteRange file = ByteRange::WholeFile(fuzz::GameFolder() + "d.xarc");
    try {
        WalkXarc(file, [&file](const XarcEntry& entry) {
            // Every entry the walk hands out lies inside the file.
            if (entry.entryStart >= file.size()) __builtin_trap();
        });
    } catch (const GameError&) {
    }
    try {
        XarcStoredName(file);
    } catch (const GameError&) {
    }
    return 0;
}
