// A Wine registry file: every key kept, then the game's key looked up and its text read; and the
// Steam library list, which is read from the same session's folders.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/steam_libraries.h"
#include "platform/wine_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& keys : {std::vector<std::string>{}, {"Software\\Brandovar\\Velkin"}}) {
        if (auto hive = WineHive::Parse(text, keys)) {
            if (const WineValue* value = hive->Find("Software\\Brandovar\\Velkin", "Root")) {
                WineValueText(*value);
            }
        }
    }
    ParseLibraryFolders(text);
    return 0;
}
