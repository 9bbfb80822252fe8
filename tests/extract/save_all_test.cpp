// Saving every entry below a folder node: the choices, the walk with its loading rules, the
// target folder picked with the first file, stopping, and names that try to leave the folder.
#include "extract/save_all.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QImage>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "gamedata/node_names.h"
#include "platform/common_dialogs.h"
#include "testkit/expectations.h"
#include "testkit/game_dir.h"
#include "testkit/game_session.h"
#include "testkit/hostile_names.h"
#include "testkit/machine_needs.h"
#include "testkit/recording_services.h"
#include "testkit/resource_tree_games.h"
#include "testkit/scoped_env.h"
#include "testkit/sound_writer.h"
#include "testkit/tm_writer.h"
#include "testkit/xmg_writer.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using namespace testkit::xrcdata;
using ::testing::ElementsAre;
using testkit::Record;

namespace fs = std::filesystem;
using testkit::NamesIn;
using testkit::ReadFile;

// Answers the Save All Files dialog from a script and records the walk.
// The folder picked as the window picks it: the save-file dialog proposes the first file's name.
std::optional<std::string> FolderFromDialog(PlatformServices& services, const std::string& name) {
    std::optional<std::string> chosen = AskSavePath(services, name);
    if (!chosen) return std::nullopt;
    return chosen->substr(0, chosen->rfind('/') + 1);
}

struct ScriptedHost : SaveAllHost {
    explicit ScriptedHost(PlatformServices& dialogs) : dialogs(dialogs) {}
    std::optional<std::string> AskFolder(const std::string& firstFileName) override {
        return FolderFromDialog(dialogs, firstFileName);
    }
    std::optional<SaveAllChoices> AskChoices() override {
        ++asked;
        return choices;
    }
    void Repaint() override { ++repaints; }
    void Saving(int written, const Node& entry) override {
        writtenBefore.push_back(written);
        entries.push_back(entry.text());
    }
    void Saved(const std::string& path, SaveOutcome outcome) override {
        saved.push_back(fs::path(path).filename());
        outcomes.push_back(outcome);
    }
    bool StopRequested() override {
        return stopAfter >= 0 && static_cast<int>(saved.size()) >= stopAfter;
    }

    PlatformServices& dialogs;
    std::optional<SaveAllChoices> choices = SaveAllChoices{};
    int stopAfter = -1;
    int asked = 0;
    int repaints = 0;
    std::vector<int> writtenBefore;
    std::vector<std::string> entries;
    std::vector<std::string> saved;
    std::vector<SaveOutcome> outcomes;
};

SaveAllChoices OfType(bool pictures, bool audio, bool text, bool subfolders = false) {
    return {false, pictures, audio, text, subfolders};
}

const testkit::TmPaletteLayout kPalette{
    {{9, 8, 7}}, {{"sun.bmp", 1, 1, "\0"s}, {"ice.dds", 2, 1, "\0\0"s}}, {}};

// Folder "A" in file mode: a sub-archive "Cellar" holding a text member, a missing sub-archive,
// a sound relabelled "Mono.wav", a text record, an image, a texture set and a raw member;
// folder "B" with a text member.
class SaveAllTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.Write("A/04/04.xarc", testkit::BuildXarc({{"inner.txt", "inner text"}}));
        session.Write("B/B.xarc", testkit::BuildXarc({{"b.txt", "bee"}}));
        testkit::XrcRecordLayout cellar = Record(3, 0, "Cellar", SubArchive());
        cellar.index = 4;
        testkit::XrcRecordLayout attic = Record(3, 0, "Attic", SubArchive());
        attic.index = 7;
        testkit::WriteFolderA(
            session,
            {cellar, attic, Record(16, 0, "Mono", Counted("snd.isn")),
             Record(13, 4, "Story", InlineText("Once."))},
            {{"pic.xmg", "XMG"},
             {"t.tm", testkit::BuildTm(1, {kPalette})},
             {"snd.isn", testkit::BuildPcmSoundEntry(testkit::SoundLayout("0", "1", Pcm()))},
             {"data.bin", "\0\1"s}});
        session.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "A"}, {1, 0, "B"}}));
        session.OpenGame();
        out = session.dir.MakeDir("out") + "/";
    }

    static std::string Pcm() { return testkit::PcmBytes({1, -1, 300}); }
    Node& Item(const std::string& key) { return session.tree.Item(key); }
    // Runs Save All Files on the node; the first save-file dialog picks out/first.name.
    SaveAllSummary SaveAll(const std::string& key, bool pickFolder = true) {
        if (pickFolder) session.services.AnswerSaveWith(out + "first.name");
        return SaveAllFiles(session.browser, host, &Item(key), {});
    }

    testkit::ScopedEnvironment env;
    testkit::GameSession session;
    ScriptedHost host{session.services};
    std::string out;
};

TEST_F(SaveAllTest, CancelInTheDialogDoesNothingAtAll) {
    host.choices.reset();
    SaveAllSummary summary = SaveAll("A\\A.xarc", /*pickFolder=*/false);
    EXPECT_FALSE(summary.saved);
    EXPECT_FALSE(summary.nothingToSave);  // a cancel ends the run without a word
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(Item("A\\A.xarc").tag(), kPendingLoad);  // not even read
    EXPECT_TRUE(session.services.saveRequests.empty());
    EXPECT_TRUE(session.Boxes().empty());
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(SaveAllTest, AllFilesSavesEveryLeafUnderItsCaptionAndWalksTextureSetsOnly) {
    SaveAllSummary summary = SaveAll("A\\A.xarc");
    // The first file proposes its caption; the typed name only picks the folder.
    EXPECT_EQ(session.services.ProposedNames(), std::vector<std::string>{"pic.bmp"});
    EXPECT_THAT(host.saved,
                ElementsAre("pic.bmp", "sun.bmp", "ice.dds", "Mono.wav", "data.bin", "Story.txt"));
    EXPECT_EQ(NamesIn(out),
              (std::set<std::string>{"sun.bmp", "ice.dds", "Mono.wav", "data.bin", "Story.txt"}));
    EXPECT_EQ(ReadFile(out + "Mono.wav"), expect::PcmWav(1, 44100, Pcm()));
    EXPECT_EQ(ReadFile(out + "ice.dds"), expect::Bmp8(2, 1, kPalette.colours, "\0\0"s));
    EXPECT_EQ(ReadFile(out + "Story.txt"), "Once.\r\n");
    EXPECT_THAT(host.writtenBefore, ElementsAre(0, 0, 1, 2, 3, 4));
    EXPECT_EQ(summary.written, 5);
    EXPECT_EQ(summary.folder, out);
    EXPECT_TRUE(summary.saved);
    EXPECT_FALSE(session.services.busyPointer);
    // The image member "XMG" cannot be decoded: the walk goes on, and its error is kept for the
    // end instead of a box in the middle of the walk.
    EXPECT_TRUE(session.Boxes().empty());
    EXPECT_EQ(host.outcomes[0], SaveOutcome::Failed);
    ASSERT_EQ(summary.failures.size(), 1u);
    EXPECT_EQ(summary.failures[0].entry, "A\\A.xarc|pic.xmg");
    EXPECT_EQ(summary.failures[0].path, out + "pic.bmp");
    ASSERT_EQ(summary.failures[0].notices.size(), 1u);
    EXPECT_THAT(NoticeLine(summary.failures[0].notices[0]),
                ::testing::StartsWith("Error: SaveFile: "));
    EXPECT_FALSE(summary.targetRefused);
}

// A folder that takes no more files (a full disk) ends the walk at the first file it refuses:
// every later one would fail the same way. Nothing is shown during the walk.
TEST_F(SaveAllTest, AFullDiskEndsTheWalkAtTheFirstRefusedFile) {
    if (::geteuid() != 0)
        SKIP_OR_FAIL_IN_CI("a full disk is made as a small tmpfs, which needs root");
    const std::string disk = session.dir.MakeDir("disk") + "/";
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4k"), 0) << std::strerror(errno);
    session.services.AnswerSaveWith(disk + "first.name");
    SaveAllSummary summary = SaveAllFiles(session.browser, host, &Item("A\\A.xarc"), {});
    const std::set<std::string> left = NamesIn(disk);
    ::umount2(disk.c_str(), MNT_DETACH);

    // The image fails on its own; the first texture fills the disk's one page.
    EXPECT_THAT(host.saved, ElementsAre("pic.bmp", "sun.bmp", "ice.dds"));
    EXPECT_EQ(left, std::set<std::string>{"sun.bmp"});
    EXPECT_EQ(summary.written, 1);
    EXPECT_TRUE(summary.stopped);
    EXPECT_TRUE(summary.targetRefused);
    ASSERT_EQ(summary.failures.size(), 2u);
    EXPECT_EQ(summary.failures[1].entry, "A\\A.xarc|t.tm|ice.dds");
    EXPECT_THAT(NoticeLine(summary.failures[1].notices[0]),
                ::testing::HasSubstr("No space left on device (75)"));
    EXPECT_TRUE(session.Boxes().empty());
}

TEST_F(SaveAllTest, SubfoldersReadsPendingSubArchivesOnTheWay) {
    host.choices = OfType(false, false, true, /*subfolders=*/true);
    SaveAll("A\\A.xarc");
    EXPECT_THAT(host.saved, ElementsAre("inner.txt", "Story.txt"));
    EXPECT_EQ(Item("A\\04\\04.xarc").tag(), "");
    EXPECT_EQ(ReadFile(out + "inner.txt"), "inner text");
}

TEST_F(SaveAllTest, NothingThatQualifiesEndsWithNoFilesToSave) {
    struct Case {
        const char* what;
        SaveAllChoices choices;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"a folder of grey entries only", SaveAllChoices{}, "A\\greys"},
        {"no type checked", OfType(false, false, false, true), "A\\A.xarc"},
        // Reading B puts A back to its unread state: the last case.
        {"audio only, in a folder without sounds", OfType(false, true, false), "B\\B.xarc"},
    };
    session.Expand("A\\A.xarc");
    Node* greys = session.tree.Add(&Item("A\\A.xarc"), Relation::Child, "A\\greys", "greys");
    for (const char* name : {"a.txt", "b.bmp"}) {
        session.tree.SetGrey(session.tree.Add(greys, Relation::Child, name, name), true);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.services.messages.clear();
        session.services.saveRequests.clear();
        host.choices = c.choices;
        SaveAllSummary summary = SaveAll(c.key, /*pickFolder=*/false);
        EXPECT_FALSE(summary.saved);
        EXPECT_TRUE(summary.nothingToSave);
        EXPECT_TRUE(session.services.saveRequests.empty());
        EXPECT_TRUE(session.Boxes().empty());  // the window says "No files to save"
    }
}

TEST_F(SaveAllTest, ReadingATopLevelFolderPutsTheLoadedOneBack) {
    session.Expand("A\\A.xarc");
    SaveAll("B\\B.xarc");
    EXPECT_THAT(host.saved, ElementsAre("b.txt"));
    EXPECT_EQ(Item("A\\A.xarc").tag(), kPendingLoad);
    EXPECT_EQ(Item("A\\A.xarc").children(), 1);  // the placeholder
    EXPECT_EQ(session.browser.loadedTopFolder(), &Item("B\\B.xarc"));
}

TEST_F(SaveAllTest, EntriesWithTheSameCaptionAreNumberedNotWrittenOver) {
    session.Expand("A\\A.xarc");
    session.tree.SetText(&Item("A\\A.xarc|data.bin"), "pic.bmp");
    SaveAllSummary summary = SaveAll("A\\A.xarc");
    // The image cannot be decoded: its name counts as used all the same.
    EXPECT_THAT(host.saved, ElementsAre("pic.bmp", "sun.bmp", "ice.dds", "Mono.wav", "pic (2).bmp",
                                        "Story.txt"));
    EXPECT_EQ(host.outcomes[0], SaveOutcome::Failed);
    EXPECT_EQ(summary.written, 5);
    EXPECT_EQ(NamesIn(out), (std::set<std::string>{"sun.bmp", "ice.dds", "Mono.wav", "pic (2).bmp",
                                                   "Story.txt"}));
    EXPECT_EQ(ReadFile(out + "pic (2).bmp"), "\0\1"s);
    EXPECT_EQ(ReadFile(out + "Story.txt"), "Once.\r\n");
}

TEST_F(SaveAllTest, ACancelledFolderChoiceEndsOnlyThatFolderAndAsksAgain) {
    host.choices = OfType(false, false, true, /*subfolders=*/true);
    session.services.saveAnswers.push_back({});  // cancelled inside "Cellar"
    SaveAllSummary summary = SaveAll("A\\A.xarc");
    EXPECT_EQ(session.services.ProposedNames(),
              (std::vector<std::string>{"inner.txt", "Story.txt"}));
    EXPECT_THAT(host.saved, ElementsAre("Story.txt"));
    EXPECT_TRUE(summary.saved);
    EXPECT_TRUE(session.Boxes().empty());
}

TEST_F(SaveAllTest, ACancelledFolderChoiceInTheOutermostFolderEndsQuietly) {
    host.choices = OfType(false, false, true);
    SaveAllSummary summary = SaveAll("A\\A.xarc", /*pickFolder=*/false);
    EXPECT_EQ(session.services.ProposedNames(), std::vector<std::string>{"Story.txt"});
    EXPECT_FALSE(summary.saved);
    EXPECT_TRUE(host.saved.empty());
    EXPECT_TRUE(session.Boxes().empty());
    EXPECT_FALSE(session.services.busyPointer);  // the pointer is back to normal
}

TEST_F(SaveAllTest, AStopRequestEndsTheWalkAfterTheCurrentFile) {
    host.stopAfter = 2;
    host.choices = OfType(false, true, true, /*subfolders=*/true);
    SaveAllSummary summary = SaveAll("A\\A.xarc");
    EXPECT_THAT(host.saved, ElementsAre("inner.txt", "Mono.wav"));
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(NamesIn(out).size(), 2u);
    EXPECT_TRUE(session.Boxes().empty());
}

// One folder whose captions carry many extensions, in both letter cases and doubled, so that
// each type choice on its own shows exactly which captions it takes: a caption is a picture,
// a sound or a text by its last extension alone ("bmp", "wav", "txt", in any case).
class SaveAllOneTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(qRgb(1, 2, 3));
        const std::string sound =
            testkit::BuildPcmSoundEntry(testkit::SoundLayout("0", "1", testkit::PcmBytes({7})));
        const testkit::TmPaletteLayout palette{
            {{9, 8, 7}},
            {{"sun.bmp", 1, 1, "\0"s}, {"ice.dds", 1, 1, "\0"s}, {"MOON.BMP", 1, 1, "\0"s}},
            {}};
        testkit::WriteFolderA(session,
                              {Record(16, 0, "Mono", Counted("snd.isn")),
                               Record(13, 4, "Story", InlineText("Once."))},
                              {{"pic.xmg", testkit::EncodeXmg(pixel, {0, 0, 0})},
                               {"Shout.BMP", "raw"},
                               {"t.tm", testkit::BuildTm(1, {palette})},
                               {"snd.isn", sound},
                               {"raw.isn", sound},
                               {"photo.png", "png"},
                               {"photo.jpg", "jpg"},
                               {"icon.ico", "ico"},
                               {"anim.gif", "gif"},
                               {"skin.dds", "dds"},
                               {"data.bin", "bin"},
                               {"plain", "no extension"},
                               {"pic.bmp.bin", "bmp inside"},
                               {"bmp.tga", "bmp in front"},
                               {"song.wav", "wav"},
                               {"LOUD.WAV", "WAV"},
                               {"wave.wav.dat", "wav inside"},
                               {"notes.txt", "txt"},
                               {"README.TXT", "TXT"},
                               {"tune.wav.txt", "a text after all"}});
    }

    testkit::ScopedEnvironment env;
    testkit::GameSession session;
};

TEST_F(SaveAllOneTypeTest, EachTypeAloneSavesExactlyTheCaptionsOfThatType) {
    struct Case {
        const char* what;
        SaveAllChoices choices;
        std::vector<std::string> saved;  // in the walk's order
    };
    const std::vector<Case> cases = {
        {"pictures only",
         OfType(true, false, false),
         {"pic.bmp", "Shout.BMP", "sun.bmp", "MOON.BMP"}},
        {"audio only", OfType(false, true, false), {"Mono.wav", "song.wav", "LOUD.WAV"}},
        {"text only",
         OfType(false, false, true),
         {"notes.txt", "README.TXT", "tune.wav.txt", "Story.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = session.dir.MakeDir(c.what) + "/";
        session.services.AnswerSaveWith(folder + "first.name");
        ScriptedHost host(session.services);
        host.choices = c.choices;
        SaveAllSummary summary =
            SaveAllFiles(session.browser, host, &session.tree.Item("A\\A.xarc"), {});
        EXPECT_EQ(host.saved, c.saved);
        EXPECT_EQ(NamesIn(folder), std::set<std::string>(c.saved.begin(), c.saved.end()));
        EXPECT_EQ(summary.written, static_cast<int>(c.saved.size()));
        EXPECT_TRUE(session.Boxes().empty());
    }
}

// A resource-tree record whose data is one NUL carries the tag of a folder not read yet; the
// walk goes through its children and does not read the archive again under it.
TEST(SaveAllRecords, ARecordWithANulTagIsWalkedNotRead) {
    testkit::ScopedEnvironment env;
    testkit::GameSession session(/*fileMode=*/false);
    testkit::WriteFolderA(
        session, {Record(42, 0, "Holder", "\0"s, {Record(13, 4, "Story", InlineText("Once."))})});
    const std::string out = session.dir.MakeDir("out") + "/";
    session.services.AnswerSaveWith(out + "x");
    ScriptedHost host(session.services);
    host.choices->subfolders = true;
    SaveAllFiles(session.browser, host, &session.tree.Item("A\\A.xarc"), {});
    EXPECT_THAT(host.saved, ElementsAre("Story"));
    EXPECT_EQ(session.tree.Item("A\\A.xarc|xrc#2").children(), 1);
    EXPECT_EQ(ReadFile(out + "Story"), "Once.\r\n");
}

TEST(SaveAllHostileNames, EveryFileLandsInTheChosenFolderUnderASafeName) {
    testkit::ScopedEnvironment env;
    testkit::GameSession session;
    const std::set<std::string> expected = testkit::WriteHostileNamesGame(session.dir.path());
    session.OpenGame();
    const std::string out = session.dir.MakeDir("deep/out") + "/";
    session.services.AnswerSaveWith(out + "x");
    ScriptedHost host(session.services);
    SaveAllFiles(session.browser, host, &session.tree.Item(testkit::kHostileFolderKey), {});
    EXPECT_EQ(NamesIn(out), expected);
    EXPECT_EQ(NamesIn(session.dir.path() + "deep"), std::set<std::string>{"out"});
    EXPECT_EQ(NamesIn(session.dir.path()), (std::set<std::string>{"Odd", "deep", "x.xarc"}));
    EXPECT_EQ(ReadFile(out + "a-b"), "slash");
    EXPECT_TRUE(session.Boxes().empty());
}

}  // namespace
}  // namespace orvane
