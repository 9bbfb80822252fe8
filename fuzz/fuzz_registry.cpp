// The settings store's text: read, and written back unchanged when nothing was set; values set
// into it (a changed one, one under a new key) are read back from what is written.
#include <string>

#include "platform/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const std::string text(reinterpret_cast<const char*>(data), size);
    RegistryFile file = RegistryFile::Parse(text);
    if (file.problem().empty() && !text.empty() && file.Serialize() != text) __builtin_trap();
    const std::string settings = "HKEY_CURRENT_USER\\Software\\Tamsor\\Orvane Viewer";
    const std::string video = "HKEY_CLASSES_ROOT\\.bbb";
    file.Set(settings, {"FontName", kRegSz, "Courier New"});
    file.Set(video, {"", kRegSz, "Bink.Document"});
    const RegistryFile written = RegistryFile::Parse(file.Serialize());
    const RegistryFile::Value* font = written.Find(settings, "fontname");
    const RegistryFile::Value* type = written.Find(video, "");
    if (!written.problem().empty() || font == nullptr || font->data != "Courier New" ||
        type == nullptr || type->data != "Bink.Document") {
        __builtin_trap();
    }
    return 0;
}
