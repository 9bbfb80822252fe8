/*
 * Wraps the platform's save-file and choose-font dialogs: arguments become a request to
 * PlatformServices, and the answer is copied back on confirm, cleared on cancel, or thrown as a
 * GameError when the dialog reports a nonzero code. AskSavePath is the one-call save prompt built
 * on SaveFileDialog.
 */
#include "platform/common_dialogs.h"

#include <climits>
#include <cmath>

#include "base/game_error.h"

namespace orvane {

namespace {

constexpr const char* kDialogSource = "CommonDialog";

// The name after the last "/".
std::string FileTitle(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
    // Starts with one empty field, so every separator opens the next one: "A|*.a|B" gives the
    // fields A, *.a and B.
    std::vector<std::string> fields(1);
    for (char c : filter) {
        if (c == '|' || c == ':') {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    std::vector<FileFilter> filters;
    // Fields pair up as description and pattern; in the example the lone "B" has no partner and is
    // dropped, and an empty description stops the list even when later pairs follow.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].empty()) break;
        filters.push_back({fields[i], fields[i + 1]});
    }
    return filters;
}

bool SaveFileDialog(PlatformServices& services, SaveFileDialogArgs& args) {
    // The proposed name must fit where the chosen path comes back: a path and its end mark.
    if (args.fileName.size() >= PATH_MAX) throw InvalidArgumentError();
    SaveFileRequest request{
        args.fileName, ParseFileFilter(args.filter), args.filterIndex, args.initialFolder,
        args.title,    args.defaultExtension,        args.flags};
    SaveFileAnswer answer = services.AskSaveFile(request);
    if (answer.confirmed) {
        args.fileName = answer.path;
        args.fileTitle = FileTitle(answer.path);
        args.flags = answer.flags;
        args.filterIndex = answer.filterIndex;
        return true;
    }
    // The outputs are cleared before any throw, so a caller catching the error also sees an empty
    // name; filterIndex keeps what was passed in.
    args.fileName.clear();
    args.fileTitle.clear();
    args.flags = 0;
    if (answer.errorCode != 0) {
        throw GameError(answer.errorCode, "SaveFileName Error", kDialogSource);
    }
    return false;
}

std::optional<std::string> AskSavePath(PlatformServices& services, const std::string& proposedName,
                                       const std::string& filter) {
    SaveFileDialogArgs args;
    args.fileName = proposedName;
    if (!filter.empty()) args.filter = filter;
    if (!SaveFileDialog(services, args)) return std::nullopt;
    return args.fileName;
}

bool ChooseFontDialog(PlatformServices& services, FontChoice& font, std::uint32_t& colour) {
    FontAnswer answer = services.ChooseFont(font, colour);
    if (!answer.confirmed) {
        if (answer.errorCode != 0) {
            throw GameError(answer.errorCode, "ChooseFont Error", kDialogSource);
        }
        return false;
    }
    colour = answer.colour;
    font.name = answer.font.name;
    // The dialog answers in tenths of a point, halves rounded to even.
    font.size = std::nearbyint(answer.font.size * 10) / 10;
    font.weight = answer.font.weight;
    font.italic = answer.font.italic;
    font.strikeout = answer.font.strikeout;
    font.underline = answer.font.underline;
    font.charset = answer.font.charset;
    return true;
}

}  // namespace orvane
