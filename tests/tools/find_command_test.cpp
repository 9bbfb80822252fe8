// orvane-tool find: the result lines, the tree after the search, its messages and exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/archives.h"
#include "testkit/game_dir.h"
#include "testkit/resource_tree_games.h"
#include "tools/tool_run.h"

namespace orvane {
namespace {

using namespace testkit::xrcdata;
using testkit::BuildRootArchive;
using testkit::BuildXarc;
using testkit::BuildXrc;
using testkit::Record;
using tooltest::ToolRun;

// Folders A (a sound whose caption holds a TAB and an accented letter, a text) and B.
struct FindToolGame : testkit::GameDir {
    // The root lists folders A and B. A's xrc gives the sound's caption a TAB and the byte 0xE9,
    // so the search must match it and print it escaped.
    FindToolGame() {
        Write("x.xarc", BuildRootArchive({{1, 0, "A"}, {1, 0, "B"}}));
        Write("Static/Static.xarc", BuildXarc({{"s.txt", "s"}}));
        Write("A/A.xarc",
              BuildXarc({{"A.xrc",
                          BuildXrc(Record(1, 0, "A", "",
                                          {Record(29, 0, "Drip", Counted("Drip\tdrop \xE9t\xE9")),
                                           Record(16, 0, "Drip", Counted("drip.isn")),
                                           Record(13, 4, "Note", InlineText("No drip")),
                                           Record(42, 0, "Raw", "drop")}))},
                         {"drip.isn", testkit::MonoSoundEntry()}}));
        Write("B/B.xarc", BuildXarc({{"Drop.txt", "d"}}));
    }

    ToolRun Find(std::vector<std::string> args) {
        // Every search runs against this game folder.
        args.insert(args.begin(), {"--game", path()});
        return tooltest::RunTool("find", args);
    }
};

// Line index counts from 0 and comes without its newline: "a\nb\nc" gives "b" for 1; a missing
// line gives "". A last line without a newline runs to the end.
std::string Line(const std::string& text, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index && start != std::string::npos; ++i) {
        start = text.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    return text.substr(start, text.find('\n', start) - start);
}

TEST(FindCommand, PrintsTheNodeFoundTheTagMatchAndTheTreeAfterTheSearch) {
    FindToolGame game;
    // Finding the word typed in UTF-8 in a caption that holds its letter as single bytes shows
    // that the match spans both forms.
    ToolRun run = game.Find({"\xC3\x89T\xC3\x89"});  // typed in UTF-8
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // Backslashes of keys are doubled in the output.
    EXPECT_EQ(Line(run.out, 0), "found\tA\\\\A.xarc|drip.isn");
    // Offset 10 and length 3 of the match within the caption, counting TAB as one byte; TAB and
    // 0xE9 are printed as \t and \xE9.
    EXPECT_EQ(Line(run.out, 1), "tagmatch\t10\t3\tDrip\\tdrop \\xE9t\\xE9");
    EXPECT_EQ(Line(run.out, 2), "0\tx.xarc\tOrvane\t#1\t\t1\texpanded");
    // The folder was read on the way, and is not shown open.
    EXPECT_NE(run.out.find("\n1\tA\\\\A.xarc\tA\tCFolder\tOFolder\t\t-\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n2\tA\\\\A.xarc|drip.isn\tDrip.wav\t"), std::string::npos);
}

TEST(FindCommand, FollowsTheOptionsOfTheDialog) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string firstLines;
        std::string err;
    };
    // Not found goes to stderr while the exit status stays 0.
    const std::string notFound = "Orvane Viewer: Not found\n";
    const std::vector<Case> cases = {
        {"captions before tags", {"drop"}, "found\tA\\\\A.xarc|drip.isn\ntagmatch\t5\t4\t", ""},
        {"case matters", {"--case", "Drop"}, "found\tB\\\\B.xarc|Drop.txt\n0\t", ""},
        {"tags not searched", {"--no-tags", "drop"}, "found\tB\\\\B.xarc|Drop.txt\n0\t", ""},
        {"nothing below", {"zzz"}, "notfound\n0\t", notFound},
        {"upward ends on the root", {"--up", "zzz"}, "found\tx.xarc\n0\t", notFound},
        {"from a selected node",
         {"--open", "B\\B.xarc", "--select", "B\\B.xarc|Drop.txt", "--up", "no drip"},
         "found\tA\\\\A.xarc|Note.txt\ntagmatch\t0\t7\tNo drip\n",
         ""},
        {"script mode",
         {"--script", "--open", "A\\A.xarc", "--select", "A\\A.xarc", "drop"},
         "found\tA\\\\A.xarc|xrc#2.txt\ntagmatch\t5\t4\t",
         ""},
    };
    FindToolGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = game.Find(c.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, c.err);
        // Only the start of the output is compared.
        EXPECT_EQ(run.out.substr(0, c.firstLines.size()), c.firstLines);
    }
}

// Selecting drip.isn fails because A was not opened, so that node does not exist yet.
TEST(FindCommand, EndsWithStatus2ForAKeyThatNamesNoNodeOrAMissingWord) {
    FindToolGame game;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--open", "Nowhere\\Nowhere.xarc", "x"},
          std::vector<std::string>{"--select", "A\\A.xarc|drip.isn", "x"}}) {
        // args[1] is the key in both cases.
        SCOPED_TRACE(args[1]);
        ToolRun run = game.Find(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "orvane-tool: no node has the key " + args[1] + "\n");
    }
    ToolRun noWord = game.Find({"--up"});
    EXPECT_EQ(noWord.exitCode, 2);
    // rfind at position 0 checks that the usage text starts the error output.
    EXPECT_EQ(noWord.err.rfind("usage: orvane-tool find", 0), 0u) << noWord.err;
}

}  // namespace
}  // namespace orvane
