// orvane-tool save and save-all: what they write, print and answer, on games made here and on
// the demo game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "testkit/archives.h"
#include "testkit/demo_game.h"
#include "testkit/game_dir.h"
#include "testkit/hostile_names.h"
#include "testkit/sound_writer.h"
#include "testkit/tm_writer.h"
#include "tool_run.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using testkit::BuildRootArchive;
using testkit::BuildXarc;
using testkit::GameDir;
using tooltest::RunTool;

namespace fs = std::filesystem;
using testkit::NamesIn;
using testkit::ReadFile;

// Folder "A" with two text members and a raw one; folder "B" with a text member.
struct SmallGame {
    // The "s" literal keeps the zero byte of b.bin; archive is kept to compare with a saved copy
    // of the folder.
    SmallGame() {
        game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}, {1, 0, "B"}}));
        archive = BuildXarc({{"a.txt", "text a"}, {"b.bin", "\0\1"s}, {"c.txt", "text c"}});
        game.Write("A/A.xarc", archive);
        game.Write("B/B.xarc", BuildXarc({{"b.txt", "text b"}}));
    }
    GameDir game;
    std::string archive;
};

TEST(SaveCommand, SavesTheNodeAndPrintsThePathItWentTo) {
    SmallGame small;
    const std::string out = small.game.path() + "out";
    struct Case {
        std::vector<std::string> args;
        std::string printed;
        std::string contents;
    };
    const std::vector<Case> cases = {
        {{"--open", "A\\A.xarc", "A\\A.xarc|b.bin", out + ".bin"}, out + ".bin", "\0\1"s},
        {{"A\\A.xarc", out}, out + ".xarc", small.archive},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--game", small.game.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        tooltest::ToolRun run = RunTool("save", args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, c.printed + "\n");
        // The file is read from the printed path, so the print must name where the bytes went.
        EXPECT_EQ(ReadFile(c.printed), c.contents);
    }
}

TEST(SaveCommand, AnswersOneForAFailedSaveAndTwoForAMissingNode) {
    SmallGame small;
    // The root still lists B but its archive is gone, so the save fails with status 1 and the
    // error on stderr.
    fs::remove(small.game.path() + "B/B.xarc");
    tooltest::ToolRun failed =
        RunTool("save", {"--game", small.game.path(), "B\\B.xarc", small.game.path() + "b"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err,
              "Error: SaveFile: File not found: " + small.game.path() + "B/B.xarc (53)\n");

    // a.txt has no node because A was never opened, which answers 2 rather than 1.
    tooltest::ToolRun missing =
        RunTool("save", {"--game", small.game.path(), "A\\A.xarc|a.txt", small.game.path() + "a"});
    EXPECT_EQ(missing.exitCode, 2);  // the folder was not opened
    EXPECT_NE(missing.err.find("A\\A.xarc|a.txt"), std::string::npos);
}

// A save that writes nothing is no success: no path is printed and the status is 1, with the
// reason on stderr.
TEST(SaveCommand, ASaveThatWritesNothingAnswersOneAndPrintsNoPath) {
    GameDir game;
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    // One colour and one 1x1 texture; the sound is stereo with 4 samples, so --no-stereo has
    // nothing to convert.
    const testkit::TmPaletteLayout palette{{{1, 2, 3}}, {{"sun.bmp", 1, 1, "\0"s}}, {}};
    game.Write("A/A.xarc",
               BuildXarc({{"set.tm", testkit::BuildTm(1, {palette})},
                          {"duo.iss", testkit::BuildPcmSoundEntry(testkit::SoundLayout(
                                          "1", "1", testkit::PcmBytes({1, 2, 3, 4})))}}));
    const std::string out = game.MakeDir("out") + "/";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases = {
        // The placeholder of a texture set not listed yet.
        {{"A\\A.xarc|set.tm|null", out + "null.bmp"},
         "Error: SaveFile: Subscript out of range (9)\n"},
        {{"--no-stereo", "A\\A.xarc|duo.iss", out + "duo.wav"},
         "orvane-tool: A\\A.xarc|duo.iss gave nothing to write: a stereo sound is not converted "
         "with --no-stereo\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args = {"--game", game.path(), "--open", "A\\A.xarc"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        tooltest::ToolRun run = RunTool("save", args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    // Neither failure left any file behind.
    EXPECT_TRUE(fs::is_empty(out));
}

// One failed file fails the run; what was written is listed, each failure has its line.
TEST(SaveAllCommand, AnswersOneWhenAFileFailedAndListsOnlyWhatWasWritten) {
    SmallGame small;
    const std::string out = small.game.path() + "out/";
    // Only the a.txt write fails; b.bin and c.txt are still written and listed in order, and
    // stderr has exactly one line.
    fs::create_directories(out + "a.txt");  // a folder where the file would go
    tooltest::ToolRun run = RunTool("save-all", {"--game", small.game.path(), "A\\A.xarc", out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "b.bin\nc.txt\n");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("Error: SaveFile: "), std::string::npos) << run.err;
}

TEST(SaveAllCommand, ListsEveryFileWrittenInOrderAndFiltersByType) {
    SmallGame small;
    struct Case {
        std::vector<std::string> flags;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{}, "a.txt\nb.bin\nc.txt\n", ""},
        {{"--types", "text"}, "a.txt\nc.txt\n", ""},
        {{"--types", "pictures,audio"}, "", "Orvane Viewer: No files to save\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        // Each case gets its own folder, out0, out1 and out2, from its index.
        const std::string out = small.game.path() + "out" + std::to_string(&c - cases.data());
        std::vector<std::string> args = {"--game", small.game.path()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        args.insert(args.end(), {"A\\A.xarc", out});
        tooltest::ToolRun run = RunTool("save-all", args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    // The first case wrote the members with their contents.
    EXPECT_EQ(ReadFile(small.game.path() + "out0/c.txt"), "text c");
    // An unknown type name answers 2.
    EXPECT_EQ(RunTool("save-all", {"--types", "videos", "A\\A.xarc", "out"}).exitCode, 2);
}

// The tree names the records of one folder apart, but the textures of several texture sets all
// go to the one folder.
TEST(SaveAllCommand, ListsTheNumberedNamesOfEntriesWithTheSameCaption) {
    GameDir game;
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    // One palette with the colour (1, 2, 3) and the given textures.
    auto set = [](std::vector<testkit::TmTextureLayout> textures) {
        return testkit::BuildTm(1, {{{{1, 2, 3}}, std::move(textures), {}}});
    };
    game.Write("A/A.xarc", BuildXarc({{"one.tm", set({{"r.bmp", 1, 1, "\0"s}})},
                                      {"two.tm", set({{"R.bmp", 2, 1, "\0\0"s}})},
                                      {"three.tm", set({{"r.bmp", 3, 1, "\0\0\0"s}})},
                                      {"four.tm", set({{"r.bmp", 4, 1, "\0\0\0\0"s}})}}));
    const std::string out = game.path() + "out";
    tooltest::ToolRun run = RunTool("save-all", {"--game", game.path(), "A\\A.xarc", out});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // R.bmp differs by case and keeps its name; the second and third r.bmp become "r (2)" and "r
    // (3)" in the archive's order.
    EXPECT_EQ(run.out, "r.bmp\nR.bmp\nr (2).bmp\nr (3).bmp\n");
    EXPECT_EQ(NamesIn(out), (std::set<std::string>{"r.bmp", "R.bmp", "r (2).bmp", "r (3).bmp"}));
    // Each of its own texture: 8-bit BMPs of 1, 2, 3 and 4 pixels' width, 4-byte rows.
    EXPECT_EQ(ReadFile(out + "/r (3).bmp").substr(18, 1), "\x04");
    EXPECT_EQ(ReadFile(out + "/r (2).bmp").substr(18, 1), "\x03");
}

// --format png: pictures as PNG files named ".png" in place of ".bmp" (a texture's other name
// gets ".png" after it); other entries as before.
TEST(SaveAllCommand, WritesPicturesAsPngUnderPngNamesWithFormatPng) {
    GameDir game;
    game.Write("x.xarc", BuildRootArchive({{1, 0, "A"}}));
    const std::string set = testkit::BuildTm(
        1, {{{{1, 2, 3}}, {{"r.bmp", 1, 1, "\0"s}, {"ice.dds", 2, 1, "\0\0"s}}, {}}});
    game.Write("A/A.xarc", BuildXarc({{"one.tm", set}, {"two.tm", set}, {"a.txt", "text a"}}));
    const std::string out = game.path() + "out";
    tooltest::ToolRun run =
        RunTool("save-all", {"--game", game.path(), "--format", "png", "A\\A.xarc", out});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // "ice.dds" keeps its name and gets ".png" after it, and its numbered copy "ice.dds (2).png";
    // a.txt is saved as it is.
    EXPECT_EQ(run.out, "r.png\nice.dds.png\nr (2).png\nice.dds (2).png\na.txt\n");
    for (const char* name : {"r.png", "ice.dds.png", "r (2).png", "ice.dds (2).png"}) {
        // The 8-byte PNG signature.
        EXPECT_EQ(ReadFile(out + "/" + name).substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
    }
    EXPECT_EQ(ReadFile(out + "/a.txt"), "text a");

    // One texture saved: the target named ".bmp" is written, and printed, as ".png".
    tooltest::ToolRun one =
        RunTool("save", {"--game", game.path(), "--format", "png", "--open", "A\\A.xarc", "--open",
                         "A\\A.xarc|one.tm", "A\\A.xarc|one.tm|r.bmp", out + "/single.bmp"});
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(one.out, out + "/single.png\n");
    EXPECT_EQ(ReadFile(out + "/single.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(fs::exists(out + "/single.bmp"));

    // An unknown format answers 2.
    EXPECT_EQ(RunTool("save-all", {"--format", "gif", "A\\A.xarc", out}).exitCode, 2);
}

TEST(ToolUsage, HelpPrintsTheUsageAndSucceeds) {
    // Both flags print the usage, which begins with the tree command, on stdout.
    for (const std::string flag : {"--help", "-h"}) {
        tooltest::ToolRun run = RunTool(flag, {});
        EXPECT_EQ(run.exitCode, 0) << flag;
        EXPECT_EQ(run.out.rfind("usage: orvane-tool tree", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
    // An unknown command gives the same usage, but on stderr, with status 2.
    tooltest::ToolRun unknown = RunTool("--bogus", {});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err.rfind("usage: orvane-tool tree", 0), 0u);
}

TEST(SaveAllCommand, WritesHostileNamesOnlyInsideTheTargetFolder) {
    GameDir game;
    const std::set<std::string> expected = testkit::WriteHostileNamesGame(game.path());
    // The target lies two levels down so that a write outside it would show in deep or in the game
    // folder.
    const std::string out = game.path() + "deep/out";
    tooltest::ToolRun run =
        RunTool("save-all", {"--game", game.path(), testkit::kHostileFolderKey, out});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(NamesIn(out), expected);
    EXPECT_EQ(NamesIn(game.path() + "deep"), std::set<std::string>{"out"});
    // Nothing besides the game's own files and deep was created in the game folder.
    EXPECT_EQ(NamesIn(game.path()), (std::set<std::string>{"Odd", "deep", "x.xarc"}));
    std::set<std::string> listed;
    std::stringstream lines(run.out);
    // Each output line is one name; as a set, their order is not checked.
    for (std::string line; std::getline(lines, line);) listed.insert(line);
    EXPECT_EQ(listed, expected);
}

// The whole Intro folder of the demo game, converted to BMP and WAV where captions ask for it.
TEST(SaveAllCommand, SavesTheDemoIntroFolderWithItsSubFolders) {
    GameDir demo;
    testkit::WriteDemoGame(demo.path());
    const std::string out = demo.path() + "out";
    tooltest::ToolRun run =
        RunTool("save-all", {"--subfolders", "--game", demo.path(), "Intro\\Intro.xarc", out});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    std::set<std::string> listed;
    std::stringstream lines(run.out);
    // Every listed name must exist under out; BMP and WAV files must start with their magic bytes,
    // others are only read.
    for (std::string line; std::getline(lines, line);) {
        listed.insert(line);
        const std::string bytes = ReadFile(out + "/" + line);
        if (line.ends_with(".bmp")) {
            EXPECT_EQ(bytes.substr(0, 2), "BM") << line;
        } else if (line.ends_with(".wav")) {
            EXPECT_EQ(bytes.substr(0, 4), "RIFF") << line;
        }
    }
    // The folder holds exactly the listed files, no unlisted extra.
    EXPECT_EQ(NamesIn(out), listed);
    for (const char* name : {"title.bmp", "Theme.wav", "barrel.txt", "Intro.txt"}) {
        EXPECT_EQ(listed.count(name), 1u) << name;
    }
}

}  // namespace
}  // namespace orvane
