#include "saved_bytes.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "extract/save_file.h"

namespace orvane::mount {

namespace {

// The scratch file keeps the name's extension, which decides the conversion; a name without
// one gives a target without one.
std::string ScratchTarget(const std::string& name, const std::string& scratchFolder) {
    const std::size_t dot = name.rfind('.');
    return scratchFolder + "entry." + (dot == std::string::npos ? "" : name.substr(dot + 1));
}

// The scratch folder failing is a fault of this machine, not of the entry.
std::string ReadAndRemove(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot read back the converted file " + path);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const bool complete = static_cast<bool>(in);
    in.close();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (!complete) throw std::runtime_error("cannot read back the converted file " + path);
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
