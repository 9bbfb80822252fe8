// orvane-tool save and save-all: the viewer's "Save As" and "Save All Files" without a window.
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "base/file_names.h"
#include "commands.h"
#include "extract/save_all.h"
#include "extract/save_file.h"
#include "gamedata/entry_data.h"
#include "gamedata/entry_kind.h"
#include "gamedata/game_browser.h"
#include "gamedata/node.h"
#include "picture_format.h"
#include "tool_session.h"

namespace orvane::tool {

namespace {

constexpr int kUsageStatus = 2;
constexpr int kNoNodeStatus = 2;

// Answers the Save All Files dialog from the command line's flags and lists every file written,
// relative to the target folder.
class ConsoleSaveAllHost : public SaveAllHost {
public:
    ConsoleSaveAllHost(SaveAllChoices choices, std::string folder)
        : choices_(choices), folder_(std::move(folder)) {}

    std::optional<SaveAllChoices> AskChoices() override { return choices_; }
    std::optional<std::string> AskFolder(const std::string&) override { return folder_; }
    void Saved(const std::string& path, SaveOutcome outcome) override {
        if (outcome == SaveOutcome::Failed || outcome == SaveOutcome::TargetRefused) failed_ = true;
        if (outcome != SaveOutcome::Written) return;
        std::string relative =
            path.compare(0, folder_.size(), folder_) == 0 ? path.substr(folder_.size()) : path;
        std::printf("%s\n", relative.c_str());
    }

    // Whether a save failed (and said why on stderr); an entry with nothing to write has not.
    bool failed() const { return failed_; }

private:
    SaveAllChoices choices_;
    std::string folder_;
    bool failed_ = false;
};

// "pictures,audio,text" or a part of it: "Of &Type" with exactly those boxes checked.
bool ParseTypes(const std::string& list, SaveAllChoices& choices) {
    choices.allFiles = false;
    choices.pictures = choices.audio = choices.text = false;
    std::stringstream stream(list);
    std::string type;
    while (std::getline(stream, type, ',')) {
        if (type == "pictures") {
            choices.pictures = true;
        } else if (type == "audio") {
            choices.audio = true;
        } else if (type == "text") {
            choices.text = true;
        } else {
            std::fprintf(stderr, "orvane-tool: unknown type %s (pictures, audio, text)\n",
                         type.c_str());
            return false;
        }
    }
    return true;
}

// The arguments both commands take: the game options, "--no-stereo", "--open KEY"...; with
// "--types LIST" and "--subfolders" when choices are given (save-all). The node key and the
// target stay in positional.
struct SaveArgs {
    GameOptions game;
    bool playStereo = true;
    bool png = false;  // "--format png": pictures as PNG rather than BMP
    std::vector<std::string> opens;
    std::vector<std::string> positional;
};

bool ParseArgs(const std::vector<std::string>& args, SaveArgs& parsed,
               SaveAllChoices* choices = nullptr) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (TakeGameOption(args, i, parsed.game)) continue;
        if (args[i] == "--no-stereo") {
            parsed.playStereo = false;
        } else if (args[i] == "--format" && hasValue) {
            if (!ParsePictureFormat(args[++i], parsed.png)) return false;
        } else if (args[i] == "--open" && hasValue) {
            parsed.opens.push_back(args[++i]);
        } else if (choices != nullptr && args[i] == "--subfolders") {
            choices->subfolders = true;
        } else if (choices != nullptr && args[i] == "--types" && hasValue) {
            if (!ParseTypes(args[++i], *choices)) return false;
        } else {
            parsed.positional.push_back(args[i]);
        }
    }
    return parsed.positional.size() == 2;
}

// Opens the game and the --open keys, then finds the node to save; nullptr (reported) when a
// key names no node.
Node* OpenAndFind(ToolSession& session, const SaveArgs& parsed) {
    if (!session.Open(parsed.opens)) return nullptr;
    const std::string& key = parsed.positional[0];
    Node* node = session.tree.Find(key);
    if (node == nullptr) NoSuchNode(key);
    return node;
}

// What the tool knows of why a save wrote nothing, beyond what the converter said.
const char* NothingWrittenReason(const GameBrowser& browser, const Node& node, bool playStereo) {
    if (playStereo) return "";
    // A sound without a readable header was reported by the converter.
    if (KindOf(node) == EntryKind::Sound && IsStereo(browser.location(), node).value_or(false)) {
        return ": a stereo sound is not converted with --no-stereo";
    }
    return "";
}

}  // namespace

int SaveCommand(const std::vector<std::string>& args) {
    SaveArgs parsed;
    if (!ParseArgs(args, parsed)) {
        std::fprintf(
            stderr,
            "usage: orvane-tool save [--script] [--game DIR] [--no-stereo] [--format bmp|png] "
            "[--open KEY]... NODEKEY TARGET\n");
        return kUsageStatus;
    }
    ToolSession session(parsed.game);
    Node* node = OpenAndFind(session, parsed);
    if (node == nullptr) return kNoNodeStatus;
    std::string target = parsed.positional[1];
    if (parsed.png) target = PngSaveName(*node, target);
    const SaveResult saved =
        SaveFile(session.browser, *node, target, {.playStereoFiles = parsed.playStereo});
    // Said as the viewer's boxes are, one line each.
    for (const Notice& notice : saved.notices) session.notices.Tell(notice);
    const SaveOutcome outcome = saved.outcome;
    if (outcome == SaveOutcome::Failed || outcome == SaveOutcome::TargetRefused) return 1;
    // A save that wrote nothing is no success: nothing is listed and the status says so.
    if (outcome == SaveOutcome::NothingWritten) {
        std::fprintf(stderr, "orvane-tool: %s gave nothing to write%s\n", node->key().c_str(),
                     NothingWrittenReason(session.browser, *node, parsed.playStereo));
        return 1;
    }
    std::printf("%s\n", target.c_str());
    return 0;
}

int SaveAllCommand(const std::vector<std::string>& args) {
    SaveArgs parsed;
    SaveAllChoices choices;
    if (!ParseArgs(args, parsed, &choices)) {
        std::fprintf(
            stderr,
            "usage: orvane-tool save-all [--script] [--game DIR] [--no-stereo] [--format bmp|png] "
            "[--open KEY]... [--types LIST] [--subfolders] NODEKEY OUTDIR\n");
        return kUsageStatus;
    }
    ToolSession session(parsed.game);
    Node* node = OpenAndFind(session, parsed);
    if (node == nullptr) return kNoNodeStatus;

    std::string folder = parsed.positional[1];
    if (folder.empty()) folder = ".";
    if (folder.back() != '/') folder += '/';
    std::error_code ignored;  // a folder that cannot be made fails each save, which says so
    std::filesystem::create_directories(folder, ignored);
    ConsoleSaveAllHost host(choices, folder);
    const SaveAllSummary summary =
        SaveAllFiles(session.browser, host, node,
                     {.playStereoFiles = parsed.playStereo, .picturesAsPng = parsed.png});
    // What the entries' saves said, one line each, once the walk has ended.
    for (const SaveAllFailure& failure : summary.failures) {
        for (const Notice& said : failure.notices) session.notices.Tell(said);
    }
    if (summary.nothingToSave) session.notices.Tell({kNoFilesToSave});
    return host.failed() ? 1 : 0;
}

}  // namespace orvane::tool
