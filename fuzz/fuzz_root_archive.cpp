// The root archive, as opening the game reads it.
#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvane::fuzz::WriteGameFile("x.xarc", data, size);
    orvane::fuzz::Session session(true);
    session.browser.OpenGame();
    return 0;
}
