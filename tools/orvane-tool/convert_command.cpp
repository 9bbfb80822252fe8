// orvane-tool convert: one entry through the viewer's converters, as the tree would hold it.
#include <cstdio>
#include <exception>

#include "base/file_names.h"
#include "commands.h"
#include "console_notices.h"
#include "convert/bmp_writer.h"
#include "extract/converters.h"
#include "extract/entry_files.h"
#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"

namespace orvane::tool {

namespace {

struct ConvertArgs {
    GameLocation location;
    bool playStereo = true;
    std::string key;
    std::string out;
};

bool ParseArgs(const std::vector<std::string>& args, ConvertArgs& parsed) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--game" && i + 1 < args.size()) {
            parsed.location.installFolder = args[++i];
            if (parsed.location.installFolder.back() != '/') parsed.location.installFolder += '/';
        } else if (args[i] == "--no-stereo") {
            parsed.playStereo = false;
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 2) return false;
    parsed.key = rest[0];
    parsed.out = rest[1];
    return true;
}

// The node as the viewer holds it: a member of its archive listed in file mode (a texture
// after its set was listed), or a loose file with an empty tag.
Node* BuildNode(GameBrowser& browser, const std::string& key) {
    NodeTree& tree = browser.tree();
    const std::size_t bar = key.find('|');
    if (bar == std::string::npos) {
        return tree.Add(nullptr, Relation::Child, key, key, images::kFile);
    }
    const std::string archiveKey = key.substr(0, bar);
    Node* folder =
        tree.Add(nullptr, Relation::Child, archiveKey, archiveKey, images::kClosedFolder);
    browser.MakePendingFolder(folder);
    browser.OpenXarc(folder);
    const std::size_t second = key.find('|', bar + 1);
    if (second != std::string::npos) {
        Node* textureSet = tree.Find(key.substr(0, second));
        if (textureSet != nullptr && textureSet->child() != nullptr &&
            textureSet->child()->text() == kPlaceholderText) {
            browser.OpenTm(textureSet);
        }
    }
    return tree.Find(key);
}

bool IsTexture(const Node& node) {
    return node.parent() != nullptr && FileExt(node.parent()->key()) == "tm";
}

bool IsSound(const std::string& ext) {
    return ext == "isn" || ext == "iss" || ext == "ssn" || ext == "sn";
}

// The decoded image as a 24-bit BMP; false when there was nothing to write.
bool WriteImage(GameBrowser& browser, const Node& node, const std::string& out) {
    Picture picture = CnvtXmg(browser, node);
    if (picture.empty()) return false;
    try {
        WriteOutputFile(out, Bmp24(picture));
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-tool: %s\n", e.what());
        return false;
    }
}

}  // namespace

int ConvertCommand(const std::vector<std::string>& args) {
    ConvertArgs parsed;
    if (!ParseArgs(args, parsed)) {
        std::fprintf(stderr, "usage: orvane-tool convert [--game DIR] [--no-stereo] NODEKEY OUT\n");
        return 2;
    }
    NodeTree tree;
    ConsoleNotices notices;
    QuietHost host(/*fileMode=*/true);
    GameBrowser browser(tree, parsed.location, notices, host);
    Node* node = BuildNode(browser, parsed.key);
    if (node == nullptr) {
        std::fprintf(stderr, "orvane-tool: no node has the key %s\n", parsed.key.c_str());
        return 1;
    }

    const std::string ext = FileExt(node->key());
    std::string out = parsed.out;
    bool written = false;
    if (IsTexture(*node)) {
        written = !CnvtTm(browser, *node, out).empty();
    } else if (ext == "xmg") {
        written = WriteImage(browser, *node, out);
    } else if (IsSound(ext)) {
        written = !CnvtIsn(browser, *node, out, parsed.playStereo).empty();
    } else {
        std::fprintf(stderr, "orvane-tool: no converter for %s\n", parsed.key.c_str());
        return 1;
    }
    if (!written)
        std::fprintf(stderr, "orvane-tool: %s gave nothing to write\n", parsed.key.c_str());
    return written ? 0 : 1;
}

}  // namespace orvane::tool
