#include "saved_bytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "convert/bmp_writer.h"
#include "extract/converters.h"
#include "extract/entry_files.h"
#include "gamedata/game_browser.h"
#include "gamedata/global.h"
#include "gamedata/node.h"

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

// SAVING NOT LANDED YET: the converters called as saving calls them for textures, images and
// sounds; replaced by one call of SaveFile.
bool SaveEntry(GameBrowser& browser, const Node& node, std::string& target) {
    try {
        if (node.parent() != nullptr && FileExt(node.parent()->key()) == "tm") {
            return !CnvtTm(browser, node, target).empty();
        }
        if (FileExt(node.key()) == "xmg") {
            Picture picture = CnvtXmg(browser, node);
            if (picture.empty()) return false;
            WriteOutputFile(target, Bmp24(picture));
            return true;
        }
        return !CnvtIsn(browser, node, target, /*playStereoFiles=*/true).empty();
    } catch (...) {
        ReportError(browser.services(), "SaveFile");
        return false;
    }
}

}  // namespace

std::optional<std::string> SavedBytes(GameBrowser& browser, const Node& node,
                                      const std::string& name, const std::string& scratchFolder) {
    std::string target = ScratchTarget(name, scratchFolder);
    if (!SaveEntry(browser, node, target)) return std::nullopt;
    return ReadAndRemove(target);
}

}  // namespace orvane::mount
