// The settings store's text: parsed, written out, and parsed again to the same text.
#include <string>

#include "platform/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string written = RegistryFile::Parse(text).Serialize();
    if (RegistryFile::Parse(written).Serialize() != written) __builtin_trap();
    return 0;
}
