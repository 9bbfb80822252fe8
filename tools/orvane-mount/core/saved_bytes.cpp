#include "saved_bytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "extract/save_file.h"

namespace orvane::mount {

namespace {

// The scratch file keeps the name's extension, which decides the conversion; a name without
// one gives a target without one.
std::string ScratchTarget(const std::string& name, const std::string& scratchFolder) {
    const std::size_t dot = name.rfind('.');
    return scratchFolder + "entry." + (dot == std::string::npos ? "" : name.substr(dot + 1));
}

std::optional<std::string> ReadAndRemove(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return bytes;
}

}  // namespace

std::optional<std::string> SavedBytes(GameBrowser& browser, const Node& node,
                                      const std::string& name, const std::string& scratchFolder) {
    std::string target = ScratchTarget(name, scratchFolder);
    if (SaveFile(browser, node, target, {}) != SaveOutcome::Written) return std::nullopt;
    return ReadAndRemove(target);
}

}  // namespace orvane::mount
