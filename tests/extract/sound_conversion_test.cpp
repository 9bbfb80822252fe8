// The conversion of a sound for the player, which writes the scratch file on a worker thread
// while the file is already read: the same file as a save to WAV, readers told what is written,
// the same silent cases and notices, and never a half-written file left under the scratch name.
#include "extract/sound_conversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "extract/save_file.h"
#include "gamedata/entry_data.h"
#include "platform/file_in_progress.h"
#include "testkit/archives.h"
#include "testkit/expectations.h"
#include "testkit/game_session.h"
#include "testkit/notice_lines.h"
#include "testkit/scoped_env.h"
#include "testkit/small_disk.h"
#include "testkit/sound_writer.h"

namespace orvane {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const char* const kArchive = "Snd\\Snd.xarc";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Noise(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 131 + (i >> 9));
    return data;
}

// Waits until the scratch file is whole (or given up), as the player's readers do.
void WaitUntilWritten() {
    if (auto writing = FileInProgress::Find(SoundScratchPath())) writing->WaitForEnd();
}

class SoundConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "Snd"}}));
        session.Write(
            kArchive,
            testkit::BuildXarc({
                {"mono.isn",
                 testkit::BuildPcmSoundEntry(testkit::SoundLayout("0", "1", Noise(100000)))},
                {"duo.sn", testkit::BuildAdpcmSoundEntry(
                               testkit::SoundLayout("1", "1", Noise(4097)).SampleCount("99"))},
                {"long.sn", testkit::BuildAdpcmSoundEntry(
                                testkit::SoundLayout("1", "1", Noise(16 << 20)).SampleCount("9"))},
                {"endless.iss", "Sound" + std::string(200, 'x')},
            }));
        session.OpenGame();
        session.Expand(kArchive);
    }

    Node& Item(const std::string& member) {
        return session.tree.Item(std::string(kArchive) + "|" + member);
    }
    // The file a save to WAV writes for the member, at a path of its own.
    std::string Expected(const std::string& member) {
        std::string path = session.dir.path() + "expected.wav";
        EXPECT_EQ(SaveFile(session.browser, Item(member), path, {}).outcome, SaveOutcome::Written);
        return ReadFile(path);
    }
    SoundConversion::Started Start(
        const std::string& member, bool stereo,
        std::chrono::milliseconds headStart = SoundConversion::kHeadStart) {
        return SoundConversion::Start(LocateEntry(session.location, Item(member)), stereo, failures,
                                      headStart);
    }
    // What starting told, and what the worker told since.
    std::vector<std::string> Told(const SoundConversion::Started& started) {
        std::vector<Notice> notices = failures.Take();
        if (started.notice) notices.insert(notices.begin(), *started.notice);
        return testkit::NoticeLines(notices);
    }

    testkit::ScopedEnvironment env;
    testkit::GameSession session;
    CollectedNotices failures;
};

TEST_F(SoundConversionTest, WritesTheScratchFileThatASaveWritesAndAnnouncesItsSize) {
    for (const char* member : {"mono.isn", "duo.sn", "long.sn"}) {
        SCOPED_TRACE(member);
        const std::string expected = Expected(member);
        session.host.waits.clear();
        SoundConversion::Started started = Start(member, true);
        EXPECT_EQ(started.notice, std::nullopt);
        auto& conversion = started.conversion;
        ASSERT_NE(conversion, nullptr);
        EXPECT_EQ(conversion->path(), SoundScratchPath());
        // Until the worker is done, readers learn the size the file will have.
        if (auto writing = FileInProgress::Find(conversion->path())) {
            EXPECT_EQ(writing->finalSize(), expected.size());
        }
        WaitUntilWritten();
        EXPECT_EQ(FileInProgress::Find(conversion->path()), nullptr);
        EXPECT_EQ(ReadFile(conversion->path()), expected);
        EXPECT_TRUE(session.host.waits.empty()) << "the window is not made busy";
    }
    EXPECT_TRUE(failures.kept().empty());
    EXPECT_TRUE(session.Boxes().empty());
}

TEST_F(SoundConversionTest, NothingIsWrittenInTheSilentCasesAndErrorsAreTold) {
    SoundConversion::Started stereoOff = Start("duo.sn", false);
    EXPECT_EQ(stereoOff.conversion, nullptr);
    EXPECT_TRUE(Told(stereoOff).empty()) << "a stereo sound with stereo off";

    SoundConversion::Started endless = Start("endless.iss", true);
    EXPECT_EQ(endless.conversion, nullptr);
    const std::vector<std::string> told = Told(endless);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], StartsWith("Error: CnvtIsn: "));
    EXPECT_THAT(told[0], HasSubstr("does not end within its first 100 bytes"));

    std::filesystem::remove(session.dir.path() + "Snd/Snd.xarc");
    SoundConversion::Started notFound = Start("mono.isn", true);
    EXPECT_EQ(notFound.conversion, nullptr);
    EXPECT_TRUE(Told(notFound).empty()) << "a file that is not found";
    EXPECT_FALSE(std::filesystem::exists(SoundScratchPath()));
    EXPECT_TRUE(session.Boxes().empty());
}

TEST_F(SoundConversionTest, DroppedWhileWritingItLeavesTheWholeFileOrNone) {
    const std::string expected = Expected("long.sn");
    for (int i = 0; i < 3; ++i) {
        // Writing at once, dropped while it writes or before.
        auto conversion = Start("long.sn", true, std::chrono::milliseconds(0)).conversion;
        ASSERT_NE(conversion, nullptr);
        conversion.reset();
        EXPECT_EQ(FileInProgress::Find(SoundScratchPath()), nullptr);
        if (std::filesystem::exists(SoundScratchPath())) {
            EXPECT_EQ(ReadFile(SoundScratchPath()), expected);
        }
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(failures.kept().empty()) << "stopping is not a failure";
}

TEST_F(SoundConversionTest, ADiskTooSmallForTheSoundIsFoundBeforeItPlays) {
    testkit::SmallDisk disk(1 << 20);  // the disk holds 1 MiB of the 16 MiB
    SoundConversion::Started started = Start("long.sn", true);
    EXPECT_EQ(started.conversion, nullptr);
    const std::vector<std::string> told = Told(started);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], StartsWith("Error: CnvtIsn: Cannot write " + SoundScratchPath()));
    EXPECT_FALSE(std::filesystem::exists(SoundScratchPath()));
}

TEST_F(SoundConversionTest, AFailureWhileWritingIsToldOnTheWindowsThreadAndTheFileRemoved) {
    // The worker holds back until a reader asks for the rest; meanwhile the disk "fills up".
    auto conversion = Start("long.sn", true, std::chrono::hours(1)).conversion;
    ASSERT_NE(conversion, nullptr);
    {
        testkit::SmallDisk disk(1 << 20);
        auto writing = FileInProgress::Find(conversion->path());
        ASSERT_NE(writing, nullptr);
        writing->WaitFor(writing->finalSize());
    }
    EXPECT_TRUE(failures.kept().empty()) << "told from the worker's thread";
    QCoreApplication::processEvents();
    const std::vector<std::string> told = testkit::NoticeLines(failures.Take());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], StartsWith("Error: CnvtIsn: Cannot write " + SoundScratchPath()));
    EXPECT_FALSE(std::filesystem::exists(SoundScratchPath()));
}

}  // namespace
}  // namespace orvane
