// orvane-tool where: where the viewer would find the game, and why there.
#include <cstdio>
#include <string>

#include "commands.h"
#include "gamedata/game_search.h"

namespace orvane::tool {

namespace {

// The box's line breaks are CR LF; a terminal wants LF.
std::string ForTerminal(std::string text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') out.push_back(c);
    }
    return out + "\n";
}

}  // namespace

int WhereCommand(const std::vector<std::string>& args) {
    GameSearch search;
    bool verbose = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--game" && i + 1 < args.size()) {
            search.gameFolder = args[++i];
        } else if (args[i] == "-v" || args[i] == "--verbose") {
            verbose = true;
        } else {
            std::fprintf(stderr, "orvane-tool where: unexpected argument %s\n", args[i].c_str());
            return 2;
        }
    }
    std::vector<std::string> notes;
    if (verbose) search.notes = &notes;
    GameLocation location;
    const bool found = FindGame(location, search);
    std::fputs(ForTerminal(DescribeGamePath(location)).c_str(), stdout);
    if (verbose && !notes.empty()) {
        std::puts("Wine prefixes looked at:");
        for (const std::string& note : notes) std::printf("  %s\n", note.c_str());
    }
    return found ? 0 : 1;
}

}  // namespace orvane::tool
