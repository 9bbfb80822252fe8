// orvane-tool find: the viewer's search from a chosen node, then the tree as it stands after it.
#include <cstdio>
#include <iostream>

#include "base/text_codec.h"
#include "commands.h"
#include "find/finder.h"
#include "gamedata/tree_dump.h"
#include "platform/error_report.h"
#include "tool_session.h"

namespace orvane::tool {

namespace {

// The find command's parsed arguments; an empty select means the search starts from no node.
struct FindArgs {
    GameOptions game;
    std::vector<std::string> open;
    std::string select;
    FindOptions options;
};

// A value flag given as the last argument, and any unrecognised argument such as "--foo", is kept
// as a word. A repeated --select keeps the last one.
bool ParseArgs(const std::vector<std::string>& args, FindArgs& parsed) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (TakeGameOption(args, i, parsed.game)) continue;
        if (a == "--open" && hasValue) {
            parsed.open.push_back(args[++i]);
        } else if (a == "--select" && hasValue) {
            parsed.select = args[++i];
        } else if (a == "--up") {
            parsed.options.direction = FindDirection::Up;
        } else if (a == "--case") {
            parsed.options.matchCase = true;
        } else if (a == "--no-tags") {
            parsed.options.searchTags = false;
        } else {
            words.push_back(a);
        }
    }
    // Exactly one word is required, so "find a b" or a bare "find" is a usage error.
    if (words.size() != 1) return false;
    // The word is typed in the terminal's encoding; the game's texts are Windows-1252.
    parsed.options.word = EncodeText(QString::fromLocal8Bit(words[0]));
    return true;
}

// Prints tab-separated lines: "found" with the escaped key, then "tagmatch" with start, length and
// text only when the match was in a tag.
void PrintResult(const FindResult& result) {
    if (result.node == nullptr) {
        std::cout << "notfound\n";
        return;
    }
    std::cout << "found\t" << EscapeBytes(result.node->key()) << '\n';
    if (result.tagMatch) {
        const TagMatch& match = *result.tagMatch;
        std::cout << "tagmatch\t" << match.start << '\t' << match.length << '\t'
                  << EscapeBytes(match.text) << '\n';
    }
}

}  // namespace

// Returns 2 for usage errors, a failed open or an unknown --select key, and 0 otherwise, including
// when nothing is found; the outcome is the first line on stdout.
int FindCommand(const std::vector<std::string>& args) {
    FindArgs parsed;
    if (!ParseArgs(args, parsed)) {
        std::fprintf(stderr,
                     "usage: orvane-tool find [--script] [--game DIR] [--open KEY]... "
                     "[--select KEY] [--up] [--case] [--no-tags] WORD\n");
        return 2;
    }
    ToolSession session(parsed.game);
    if (!session.Open(parsed.open)) return 2;
    Node* start = nullptr;
    if (!parsed.select.empty()) {
        start = session.tree.Find(parsed.select);
        if (start == nullptr) return NoSuchNode(parsed.select);
    }

    // If FindNode throws, the error is told and the command goes on with this result as it stood,
    // so it is still printed along with the tree.
    FindResult result;
    try {
        result = Finder(session.browser).FindNode(parsed.options, start);
    } catch (...) {
        session.notices.Tell(ErrorNotice("FindNode"));
    }
    // Said as the window's box says it.
    if (result.end == FindEnd::NotFound) session.notices.Tell({kNotFound});
    PrintResult(result);
    for (const std::string& path : result.missingArchives) {
        std::fprintf(stderr, "orvane-tool: passed a folder whose archive is not there: %s\n",
                     path.c_str());
    }
    // The tree is dumped after the search, so any nodes the search expanded show as expanded.
    std::cout << DumpTree(session.tree);
    return 0;
}

}  // namespace orvane::tool
