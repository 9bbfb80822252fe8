// orvane-tool convert: one entry through the viewer's converters, as the tree would hold it.
#include <cstdio>
#include <exception>

#include "base/file_names.h"
#include "commands.h"
#include "console_notices.h"
#include "extract/decode.h"
#include "extract/entry_files.h"
#include "gamedata/browser_host.h"
#include "gamedata/entry_data.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"
#include "picture_format.h"
#include "platform/error_report.h"

namespace orvane::tool {

namespace {

struct ConvertArgs {
    GameLocation location;
    bool playStereo = true;
    bool png = false;  // "--format png": pictures as PNG rather than BMP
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
        } else if (args[i] == "--format" && i + 1 < args.size()) {
            if (!ParsePictureFormat(args[++i], parsed.png)) return false;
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
    browser.OpenArchive(folder);
    const std::size_t second = key.find('|', bar + 1);
    if (second != std::string::npos) {
        Node* textureSet = tree.Find(key.substr(0, second));
        if (textureSet != nullptr && textureSet->child() != nullptr &&
            textureSet->child()->text() == kPlaceholderText) {
            browser.ListTextures(textureSet);
        }
    }
    return tree.Find(key);
}

// The form a converter writes the entry in; nothing for an entry no converter takes.
std::optional<SaveForm> ConvertedForm(EntryKind kind, bool png) {
    switch (kind) {
        case EntryKind::Texture:
            return png ? SaveForm::TexturePng : SaveForm::Texture;
        case EntryKind::Image:
            return png ? SaveForm::ImagePng : SaveForm::Image;
        case EntryKind::Sound:
            return SaveForm::Sound;
        default:
            return std::nullopt;
    }
}

// Converts into the file out; whether it was written. What the converter says is printed as
// the box it would be; a file that cannot be written as the tool's own line.
bool WriteConverted(const LocatedEntry& entry, SaveForm form, const std::string& out,
                    bool playStereo) {
    try {
        std::optional<OutputFile> file;
        const Converted converted =
            WriteEntry(entry, form, [&]() -> EntryOutput& { return file.emplace(out); },
                       {.playStereoFiles = playStereo});
        if (converted.failure && converted.failure->notice) {
            ConsoleNotices().Tell(*converted.failure->notice);
        }
        return converted.written;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-tool: %s\n", e.what());
        return false;
    }
}

}  // namespace

int ConvertCommand(const std::vector<std::string>& args) {
    ConvertArgs parsed;
    if (!ParseArgs(args, parsed)) {
        std::fprintf(stderr,
                     "usage: orvane-tool convert [--game DIR] [--no-stereo] [--format bmp|png] "
                     "NODEKEY OUT\n");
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

    const LocatedEntry entry = LocateEntry(browser.location(), *node);
    const std::optional<SaveForm> form = ConvertedForm(entry.kind, parsed.png);
    if (!form) {
        std::fprintf(stderr, "orvane-tool: no converter for %s\n", parsed.key.c_str());
        return 1;
    }
    const bool written = WriteConverted(entry, *form, parsed.out, parsed.playStereo);
    if (!written)
        std::fprintf(stderr, "orvane-tool: %s gave nothing to write\n", parsed.key.c_str());
    return written ? 0 : 1;
}

}  // namespace orvane::tool
