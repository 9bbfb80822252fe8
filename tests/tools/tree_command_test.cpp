// orvane-tool tree: the listing format, its messages and exit status, and the demo game opened
// folder by folder in both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testkit/archives.h"
#include "testkit/demo_game.h"
#include "testkit/game_dir.h"
#include "tools/tool_run.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using namespace testkit::xrcdata;
using testkit::BuildRootArchive;
using testkit::BuildXarc;
using testkit::BuildXrc;
using testkit::GameDir;
using testkit::Record;

using tooltest::ToolRun;

// Every test here goes through this, so the subcommand is always tree; args holds the options and
// the folder keys to expand.
ToolRun Tree(const std::vector<std::string>& args) {
    return tooltest::RunTool("tree", args);
}

// Each line: DEPTH TAB KEY TAB TEXT TAB IMAGE TAB EXPANDEDIMAGE TAB TAG TAB FLAGS; bytes outside
// printable ASCII escaped, backslash doubled.
TEST(TreeCommand, PrintsTheTreeInTheListingFormat) {
    GameDir game;
    // The third entry has no folder on disk and is listed grey under a key built from its 0x0B
    // field; the second's caption ends in a Latin-1 byte, while its folder below is named in
    // UTF-8.
    game.Write("x.xarc",
               BuildRootArchive({{1, 0, "A"}, {1, 0, "Tab\tCaf\xE9"}, {2, 0x0B, "Gone"}}));
    // Static and the Tab folder hold empty archives and are not expanded, so each shows only a
    // |null placeholder child.
    game.Write("Static/Static.xarc", BuildXarc({}));
    game.Write("Tab\tCaf\xC3\xA9/Tab\tCaf\xC3\xA9.xarc",
               BuildXarc({}));  // the name on disk in UTF-8
    // The only folder expanded: a record 1 that wraps a record 42 of control bytes and a record 13
    // of text, beside a stored pic.XMG member.
    game.Write(
        "A/A.xarc",
        BuildXarc({{"A.xrc", BuildXrc(Record(1, 0, "root", "",
                                             {Record(42, 0, "Raw\\bytes", "\0\x7F\x1F~ \t"s),
                                              Record(13, 4, "Note", InlineText("Line\r\n"))}))},
                   {"pic.XMG", "x"}}));

    // The key uses single backslashes, as typed; the listing shows the same key with its backslash
    // doubled.
    ToolRun run = Tree({"--script", "--game", game.path(), "A\\A.xarc"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // Reading the expected text: a tab becomes \t, byte E9 becomes \xE9, CR LF becomes \x0D\x0A,
    // NUL becomes \0, and each backslash is doubled; the last column reads expanded, - or grey.
    EXPECT_EQ(run.out,
              "0\tx.xarc\tOrvane\t#1\t\t1\texpanded\n"
              "1\tStatic\\\\Static.xarc\tStatic\tCFolder\tOFolder\t\\0\t-\n"
              "2\tStatic\\\\Static.xarc|null\tnull\t\t\t\t-\n"
              "1\tA\\\\A.xarc\tA\tCFolder\tOFolder\t\texpanded\n"
              "2\tA\\\\A.xarc|pic.XMG\tpic.bmp\tPicture\t\t181 1\\0\t-\n"
              "2\tA\\\\A.xarc|xrc#2\tRaw\\\\bytes\tSystem\t\t\\0\\x7F\\x1F~ \\t\t-\n"
              "2\tA\\\\A.xarc|Note.txt\tNote\tText\t\tLine\\x0D\\x0A\t-\n"
              "1\tTab\\tCaf\\xE9\\\\Tab\\tCaf\\xE9.xarc\tTab\\tCaf\\xE9\tCFolder\tOFolder\t\\0\t-\n"
              "2\tTab\\tCaf\\xE9\\\\Tab\\tCaf\\xE9.xarc|null\tnull\t\t\t\t-\n"
              "1\t0B\\\\0B.xarc\tGone\tCFolder\t\t\tgrey\n");
}

TEST(TreeCommand, PrintsMessageBoxesAndErrorReportsOnStandardError) {
    // Each case writes its files, runs in file mode, and checks all of standard error but only the
    // first line of the listing.
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> keys;
        std::string err;
        std::string firstLine;
    };
    // Both cases end with status 0 despite the message, and the root line no longer reads
    // expanded.
    const std::vector<Case> cases = {
        {"bad root archive",
         {{"x.xarc", BuildRootArchive({{7, 0, "Odd"}})}},
         {},
         "Orvane Viewer: Bad x.xarc\n",
         "0\tx.xarc\tOrvane\t#1\t\t1\t-\n"},
        {"no root archive",
         {},
         {},
         "Orvane Viewer: x.xarc not found\n",
         "0\tx.xarc\tOrvane\t#1\t\t1\t-\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDir game;
        for (const auto& [path, bytes] : c.files) game.Write(path, bytes);
        std::vector<std::string> args = {"--game", game.path()};
        args.insert(args.end(), c.keys.begin(), c.keys.end());
        ToolRun run = Tree(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, c.err);
        // On output without a newline, find returns npos, and npos + 1 wraps to 0; the empty
        // string then fails the comparison.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.firstLine);
    }

    GameDir game;
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    // Two members of the same name make OpenXarc fail when the folder is expanded; the key is
    // lower-case, yet the folder A is still found.
    game.Write("A/A.xarc", BuildXarc({{"a.txt", "1"}, {"a.txt", "2"}}));
    ToolRun broken = Tree({"--game", game.path(), "a\\a.xarc"});
    EXPECT_EQ(broken.exitCode, 0);
    // The report starts with the failing call, ends with the code 1001 in brackets, and stays on
    // one line.
    EXPECT_EQ(broken.err.rfind("Error: OpenXarc: ", 0), 0u) << broken.err;
    EXPECT_EQ(broken.err.substr(broken.err.size() - 7), "(1001)\n") << broken.err;
    EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1);
}

// An unknown key gives no error report; it ends the run with status 2, and standard error names
// the key as given.
TEST(TreeCommand, AKeyThatNamesNoNodeEndsWithStatus2) {
    GameDir game;
    game.Write("x.xarc", BuildRootArchive({}));
    ToolRun run = Tree({"--game", game.path(), "Nowhere\\Nowhere.xarc"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("Nowhere\\Nowhere.xarc"), std::string::npos) << run.err;
}

// Every folder of the demo game opens in both modes without a message, and shows content.
TEST(TreeCommand, OpensEveryDemoFolderInBothModes) {
    GameDir demo;
    testkit::WriteDemoGame(demo.path());
    // In each list, a second key expands a folder nested inside the one the first key expands.
    const std::vector<std::vector<std::string>> expansions = {
        {"Static\\Static.xarc"},
        {"Intro\\Intro.xarc", "Intro\\04\\04.xarc"},
        {"1A\\1A.xarc", "1a\\04\\04.xarc"},
        {"26\\26.xarc", "26\\02\\02.xarc"},
        {"Library\\Library.xarc"},
    };
    // Every list runs in file mode first, then in script mode.
    for (bool script : {false, true}) {
        for (const std::vector<std::string>& keys : expansions) {
            SCOPED_TRACE(keys.back() + (script ? " (script mode)" : " (file mode)"));
            std::vector<std::string> args = {"--game", demo.path()};
            if (script) args.insert(args.begin(), "--script");
            args.insert(args.end(), keys.begin(), keys.end());
            ToolRun run = Tree(args);
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.err, "");
            for (const std::string& key : keys) {
                std::string escaped;
                // Doubles each backslash so that the key matches the way the listing escapes it.
                for (char ch : key) escaped += ch == '\\' ? "\\\\" : std::string(1, ch);
                // Tabs on both sides match only the whole key column, not a longer key such as a
                // child's that starts with it.
                std::size_t line = run.out.find("\t" + escaped + "\t");
                ASSERT_NE(line, std::string::npos) << key;
                std::string text = run.out.substr(line, run.out.find('\n', line) - line);
                // rfind finds the tab before the last column, so only the flags column is
                // compared.
                EXPECT_EQ(text.substr(text.rfind('\t')), "\texpanded") << text;
                // The next line is a child of the expanded folder, not its placeholder.
                std::size_t next = run.out.find('\n', line) + 1;
                // The search starts at the next line, so no |null placeholder of this folder may
                // appear anywhere later in the listing.
                EXPECT_EQ(run.out.find(escaped + "|null", next), std::string::npos);
            }
        }
    }
}

}  // namespace
}  // namespace orvane
