// The game tree as folders and files, driven without a kernel mount.
#include "mounted_game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "extract/save_file.h"
#include "gamedata/node.h"
#include "gamedata/node_names.h"
#include "mount_session.h"
#include "testkit/archives.h"
#include "testkit/demo_media.h"
#include "testkit/sound_writer.h"

namespace orvane::mount::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(MountedGame, FoldersHoldWhatTheTreeShowsInEachViewMode) {
    struct Case {
        const char* what;
        bool fileMode;
        const char* folder;
        std::vector<std::string> names;
    };
    // Left out: grey entries (Gone.wav, Lost scene, Attic, the folder Lost), placeholders, the
    // resource tree member, records without bytes of their own (Marker, Silence, Script), and
    // the folder Empty beside Static, which holds no archive.
    const std::vector<Case> cases = {
        {"top-level folders", true, "", {"Static", "Intro", "Rooftops", "Harbour", "Library"}},
        {"file mode",
         true,
         "Intro",
         {"Cellar", "xarc", "Theme.wav", "Duet.wav", "Echo.wav", "title.bmp", "knight.mdl",
          "knight.tm", "prop.dat", "data.bin", "walls.tm", "scene.bmp", "unlisted.txt", "Intro.txt",
          "Intro2.txt", "Intro3.txt"}},
        {"loose files",
         true,
         "Intro/xarc",
         {"Greeting.wav", "Narration.txt", "Opening.smk", "Cutscene.bik"}},
        {"textures", true, "Intro/walls.tm", {"bricks.bmp", "stones.bmp", "moss.bmp", "gem.bmp"}},
        {"folders beside Static",
         true,
         "Static",
         {"xarc", "Extras", "Menu.wav", "logo.bmp", "readme.txt", "Credits.txt"}},
        // Text records named without an extension are saved, and so shown, as texts.
        {"a name twice gets a number", false, "Intro/Chapter", {"Intro.txt", "Intro (2).txt"}},
        {"script mode", false, "Intro/Knight", {"knight.mdl", "knight.tm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MountSession session;
        session.UseDemo();
        session.Start({.fileMode = c.fileMode});
        EXPECT_EQ(session.Names(c.folder), c.names);
    }
}

TEST(MountedGame, EveryFileIsAsLongAsTheListingSaidWithoutConverting) {
    for (const SessionOptions options :
         {SessionOptions{.fileMode = true}, SessionOptions{.fileMode = false},
          SessionOptions{.fileMode = true, .raw = true}}) {
        SCOPED_TRACE(options.fileMode ? (options.raw ? "raw" : "file mode") : "script mode");
        MountSession session;
        session.UseDemo();
        MountedGame& game = session.Start(options);
        for (const std::string& path : session.AllFiles()) {
            if (path.rfind("Library/", 0) == 0) continue;  // 4,000 plain members
            EntryStat listed;
            ASSERT_EQ(game.Stat(path, listed), 0) << path;
            // The listing converted nothing: only read archive trees take memory.
            EXPECT_EQ(session.Read(path).size(), listed.size) << path;
        }
        EXPECT_THAT(session.reports, ElementsAre());
    }
}

TEST(MountedGame, EveryFileHoldsWhatSavingWritesUnderItsName) {
    for (const bool fileMode : {true, false}) {
        SCOPED_TRACE(fileMode ? "file mode" : "script mode");
        MountSession session;
        session.UseDemo();
        MountedGame& game = session.Start({.fileMode = fileMode});
        testkit::GameDir saved;
        for (const std::string& path : session.AllFiles()) {
            if (path.rfind("Library/", 0) == 0) continue;  // 4,000 plain members
            std::string key;
            ASSERT_EQ(game.Key(path, key), 0) << path;
            const Node* node = session.tree.Find(key);
            ASSERT_NE(node, nullptr) << path;
            std::string target = saved.path() + path.substr(path.rfind('/') + 1);
            ASSERT_EQ(SaveFile(session.browser, *node, target, {}).outcome, SaveOutcome::Written)
                << path;
            EXPECT_EQ(session.Read(path), testkit::ReadFile(target)) << path;
        }
    }
}

TEST(MountedGame, RawFilesHoldTheStoredBytesUnderTheirStoredExtension) {
    MountSession session;
    session.UseDemo();
    session.Start({.raw = true});
    EXPECT_EQ(session.Read("Intro/title.xmg"), testkit::DemoImage(1));
    EXPECT_EQ(session.Read("Intro/Theme.isn"),
              testkit::DemoSound(testkit::SoundKind::AdpcmMono, 2));
    EXPECT_EQ(session.Read("Intro/knight.tm"), testkit::DemoTextureSet(0));
    EXPECT_EQ(session.Read("Intro/xarc/Greeting.iss"),
              testkit::DemoSound(testkit::SoundKind::PcmStereo, 4));
    EXPECT_EQ(session.Read("Intro/Intro.txt"), "The story begins in the valley of Orvane.");
}

TEST(MountedGame, PathsThatNameNothingOrTheWrongKind) {
    MountSession session;
    session.UseDemo();
    MountedGame& game = session.Start();
    EntryStat stat;
    std::vector<FolderEntry> entries;
    OpenedFile file;
    EXPECT_EQ(game.Stat("Intro/nothing.txt", stat), -ENOENT);
    EXPECT_EQ(game.Stat("Lost", stat), -ENOENT);
    EXPECT_EQ(game.Stat("Intro/data.bin/below", stat), -ENOENT);
    EXPECT_EQ(game.List("Intro/data.bin", entries), -ENOTDIR);
    EXPECT_EQ(game.Open("Intro", file), -EISDIR);
    ASSERT_EQ(game.Stat("/Intro/", stat), 0);
    EXPECT_EQ(stat.kind, EntryKind::Folder);
    std::string key;
    ASSERT_EQ(game.Key("Intro/walls.tm/moss.bmp", key), 0);
    EXPECT_EQ(key, "Intro\\Intro.xarc|walls.tm|moss.bmp");
    ASSERT_EQ(game.Key("", key), 0);
    EXPECT_EQ(key, "x.xarc");
}

TEST(MountedGame, ArchivesAreReadWhenFirstLookedInto) {
    MountSession session;
    session.UseDemo();
    MountedGame& game = session.Start();
    EntryStat stat;
    ASSERT_EQ(game.Stat("Intro", stat), 0);
    EXPECT_EQ(game.archivesRead(), 0u);
    session.List("Intro");
    EXPECT_EQ(game.archivesRead(), 1u);
    ASSERT_EQ(game.Stat("Intro/Cellar/barrel.txt", stat), 0);
    EXPECT_EQ(game.archivesRead(), 2u);
    // Unlike the viewer, other top-level folders stay read.
    session.List("Harbour");
    EXPECT_EQ(game.archivesRead(), 3u);
    EXPECT_NE(session.tree.Find("Intro\\Intro.xarc|theme.isn"), nullptr);
}

TEST(MountedGame, ArchiveTreesAreDroppedUnderTheMemoryLimitAndReadAgain) {
    MountSession session;
    session.UseDemo();
    // Room for less than one archive: only the archives on the way to the last path stay.
    MountedGame& game = session.Start({.memoryLimit = 1});
    const std::vector<std::string> intro = session.Names("Intro");
    const std::string cellar = session.Read("Intro/Cellar/barrel.txt");
    EXPECT_EQ(game.archivesRead(), 2u);

    session.List("Harbour");
    EXPECT_EQ(game.archivesRead(), 1u);
    const Node* introNode = session.tree.Find("Intro\\Intro.xarc");
    EXPECT_EQ(introNode->tag(), kPendingLoad);
    EXPECT_EQ(session.tree.Find("Intro\\04\\04.xarc"), nullptr);

    EXPECT_EQ(session.Names("Intro"), intro);
    EXPECT_EQ(session.Read("Intro/Cellar/barrel.txt"), cellar);
    EXPECT_THAT(session.reports, ElementsAre());
}

// The kernel reads a file in pieces, each asking for it by path: a file opened lately is found
// again without reading its archive, or converting it, once more, as long as what it holds is
// held. A stored member holds nothing: its bytes are read from the game file.
TEST(MountedGame, AFileOpenedLatelyIsFoundAgainWithoutItsArchive) {
    MountSession session;
    session.UseDemo();
    MountedGame& game = session.Start({.memoryLimit = 1});
    const std::string cellar = session.Read("Intro/Cellar/barrel.txt");
    session.List("Harbour");
    ASSERT_EQ(game.archivesRead(), 1u);  // the Intro archives went

    EXPECT_EQ(session.Read("Intro/Cellar/barrel.txt"), cellar);
    EXPECT_EQ(game.archivesRead(), 1u);  // still only Harbour
    EXPECT_THAT(session.reports, ElementsAre());
}

// Everything held counts against one limit: archive trees, conversions, the conversions that
// open files still hold after the limit let them go, and what a conversion needs while it runs.
TEST(MountedGame, WhatTheMountHoldsStaysWithinTheMemoryLimit) {
    MountSession session;
    session.UseDemo();
    // Enough for the largest conversion (Echo.wav, 176 KB, needs twice that and its entry), not
    // for that beside the others (300 KB together).
    MountedGame& game = session.Start({.memoryLimit = 600 << 10});
    const std::vector<std::string> converted = {
        "Intro/walls.tm/bricks.bmp", "Intro/Theme.wav", "Intro/Duet.wav",
        "Intro/title.bmp",           "Intro/scene.bmp", "Intro/Echo.wav"};
    OpenedFile first;
    ASSERT_EQ(game.Open(converted[0], first), 0);
    ASSERT_TRUE(first.readable());
    const std::uint64_t held = first.size();
    for (int round = 0; round < 3; ++round) {
        for (const std::string& path : converted) {
            session.Read(path);
            EXPECT_LE(game.memoryUsed(), game.memoryLimit()) << path;
        }
    }
    // The first conversion went from the limit's list long ago, but is still held open.
    const std::uint64_t withFirst = game.memoryUsed();
    EXPECT_GE(withFirst, held);
    first = OpenedFile();
    EXPECT_EQ(game.memoryUsed(), withFirst - held);
    EXPECT_THAT(session.reports, ElementsAre());
}

TEST(MountedGame, AConversionLargerThanTheLimitIsRefusedAndNothingKept) {
    MountSession session;
    session.UseDemo();
    MountedGame& game = session.Start({.memoryLimit = 64 << 10});
    session.List("Intro");
    const std::uint64_t before = game.memoryUsed();
    for (int attempt = 0; attempt < 2; ++attempt) {
        OpenedFile file;
        ASSERT_EQ(game.Open("Intro/Duet.wav", file), 0);
        EXPECT_FALSE(file.readable());
    }
    EXPECT_LE(game.memoryUsed(), before + 64);  // what remembers the refusal
    ASSERT_EQ(session.reports.size(), 1u);
    EXPECT_THAT(session.reports[0],
                HasSubstr("/Intro/Duet.wav (Intro\\Intro.xarc|duet.sn): converting it needs "));
    EXPECT_THAT(session.reports[0], HasSubstr("more than the mount's memory (1 MiB, --memory)"));
    // Files that need less are served as before.
    EXPECT_EQ(session.Read("Intro/Cellar/barrel.txt").empty(), false);
}

// The mount may serve others while the game reads an archive or makes a long conversion, and
// only then: a short request must not wake another thread.
TEST(MountedGame, LongWorkIsAnnouncedBeforeItStarts) {
    using namespace testkit;
    MountSession session;
    const std::string longSound = BuildPcmSoundEntry(
        SoundLayout("0", "1", std::string(static_cast<std::size_t>(kLongConversion), 'l')));
    const std::string shortSound = BuildPcmSoundEntry(SoundLayout("0", "1", std::string(64, 's')));
    XrcRecordLayout tree = Record(1, 0, "Sounds", "",
                                  {Record(16, 0, "Long", xrcdata::Counted("long.isn")),
                                   Record(16, 0, "Short", xrcdata::Counted("short.isn"))});
    session.game.Write("x.xarc", BuildRootArchive({{1, 0, "Sounds"}}));
    session.game.Write("Sounds/Sounds.xarc", BuildXarc({{"Sounds.xrc", BuildXrc(tree)},
                                                        {"long.isn", longSound},
                                                        {"short.isn", shortSound}}));
    MountedGame& game = session.Start();
    int announced = 0;
    game.OnLongWork([&announced] { ++announced; });

    EntryStat stat;
    ASSERT_EQ(game.Stat("Sounds", stat), 0);
    EXPECT_EQ(announced, 0);
    session.List("Sounds");  // reads the archive
    EXPECT_EQ(announced, 1);
    session.Read("Sounds/Short.wav");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(session.Read("Sounds/Long.wav").size(), 44 + kLongConversion);
    EXPECT_EQ(announced, 2);
    session.Read("Sounds/Long.wav");  // kept
    EXPECT_EQ(announced, 2);
}

TEST(MountedGame, ConvertedFilesAreKeptUntilTheLimitTakesThem) {
    MountSession session;
    session.UseDemo();
    MountedGame& game = session.Start();
    session.List("Intro");
    const std::uint64_t withTree = game.memoryUsed();
    const std::string duet = session.Read("Intro/Duet.wav");
    EXPECT_EQ(game.memoryUsed(), withTree + duet.size());
    EXPECT_EQ(session.Read("Intro/Duet.wav"), duet);
    EXPECT_EQ(game.memoryUsed(), withTree + duet.size());

    // Stored members are read from the game file, not kept.
    session.Read("Intro/data.bin");
    EXPECT_EQ(game.memoryUsed(), withTree + duet.size());
}

TEST(MountedGame, DamagedEntryCannotBeReadAndIsReportedOnce) {
    struct Case {
        const char* path;
        const char* report;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"Broken/Bad.wav", "/Broken/Bad.wav (Broken\\Broken.xarc|bad.isn)",
         "runs past the end of the entry"},
        {"Broken/Torn.wav", "/Broken/Torn.wav (Broken\\Broken.xarc|torn.isn)",
         "sound header does not end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MountSession session;
        WriteBrokenGame(session.game);
        MountedGame& game = session.Start();
        ASSERT_EQ(session.Names("Broken"),
                  (std::vector<std::string>{"Good.wav", "Bad.wav", "Torn.wav"}));
        // The listing converts nothing, so the size stands until the entry is read.
        EntryStat listed;
        ASSERT_EQ(game.Stat(c.path, listed), 0);
        EXPECT_GT(listed.size, 0u);  // an empty file would not be read, and fail unseen

        for (int attempt = 0; attempt < 2; ++attempt) {
            OpenedFile file;
            ASSERT_EQ(game.Open(c.path, file), 0);
            EXPECT_FALSE(file.readable());
        }
        ASSERT_EQ(session.reports.size(), 1u);
        EXPECT_THAT(session.reports[0], HasSubstr(c.report));
        EXPECT_THAT(session.reports[0], HasSubstr(c.reason));
        EXPECT_EQ(session.Read("Broken/Good.wav").size(), 44u + 64u);
    }
}

}  // namespace
}  // namespace orvane::mount::test
