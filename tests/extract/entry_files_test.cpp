// Output files are written whole or not at all.
#include "extract/entry_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "base/game_error.h"
#include "platform/file_in_progress.h"
#include "platform/leftover_parts.h"
#include "testkit/game_dir.h"
#include "testkit/small_disk.h"

namespace orvane {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WriteOutputFile, AWriteThatFailsLeavesTheTargetAsItWas) {
    testkit::GameDir dir;
    const std::string target = dir.Write("out/Sound.wav", "the old file");
    const std::string fresh = dir.path() + "out/New.wav";
    {
        testkit::SmallDisk disk;
        // A large write fails at once; a small one (8 KB) only when its buffer is flushed.
        for (std::size_t size : {100000, 8192}) {
            for (const std::string& path : {target, fresh}) {
                try {
                    WriteOutputFile(path, std::string(size, 'x'));
                    ADD_FAILURE() << "written: " << path << ", " << size << " bytes";
                } catch (const GameError& e) {
                    EXPECT_EQ(e.number(), kPathFileAccessError);
                    EXPECT_THAT(e.description(), ::testing::StartsWith("Cannot write " + path));
                }
            }
        }
    }
    EXPECT_EQ(ReadFile(target), "the old file");
    // Nothing else is left in the folder: no new file, no scraps.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "out"),
                            std::filesystem::directory_iterator()),
              1);
    WriteOutputFile(target, "new");
    EXPECT_EQ(ReadFile(target), "new");
    // A folder that is not there.
    EXPECT_THROW(WriteOutputFile(dir.path() + "missing/x.bmp", "x"), GameError);
}

// A save killed where files are written under a temporary name leaves that file: the next
// file written into the folder clears it, unless its writer still runs.
TEST(WriteOutputFile, ClearsTheFolderOfPartFilesOfWritersThatAreGone) {
    testkit::GameDir dir;
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    dir.Write("out/" + PartName(ended, 4), "left by a killed save");
    dir.Write("out/" + PartName(::getpid(), 999999), "still being written");
    WriteOutputFile(dir.path() + "out/Hall.bmp", "picture");
    EXPECT_EQ(testkit::NamesIn(dir.path() + "out"),
              (std::set<std::string>{"Hall.bmp", PartName(::getpid(), 999999)}));
}

TEST(WriteOutputFile, AFileTheProgramIsStillWritingThereIsReplacedOnceWhole) {
    testkit::GameDir dir;
    const std::string target = dir.Write("IssOut.wav", "the sound, in part");
    auto writing = FileInProgress::Begin(target, 100);
    std::atomic<bool> whole = false;
    std::stop_source saveReturned;
    std::thread writer([&] {
        // The writer finishes once the save waits for it (the patience is only a deadline).
        EXPECT_TRUE(writing->AwaitDemand(std::chrono::minutes(1), saveReturned.get_token()))
            << "the save did not wait";
        testkit::WriteFile(target, "the sound, whole");
        whole = true;
        writing->End();
    });
    WriteOutputFile(target, "a saved file");
    saveReturned.request_stop();
    EXPECT_TRUE(whole) << "the save went on before the writing ended";
    writer.join();
    EXPECT_EQ(ReadFile(target), "a saved file");
}

}  // namespace
}  // namespace orvane
