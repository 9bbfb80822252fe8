// Files still being written: readers find the writer by path, wait for the bytes they need and
// are let go when the writing ends or they stop.
#include "platform/file_in_progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace orvane {
namespace {

TEST(FileInProgress, ReadersFindTheWriterUntilTheWritingEnds) {
    auto writing = FileInProgress::Begin("/scratch/a.wav", 1000);
    EXPECT_EQ(FileInProgress::Find("/scratch/a.wav"), writing);
    EXPECT_EQ(FileInProgress::Find("/scratch/b.wav"), nullptr);
    writing->Advance(400);
    EXPECT_EQ(writing->WaitFor(300), 400u) << "what is written is there at once";
    writing->End();
    EXPECT_EQ(FileInProgress::Find("/scratch/a.wav"), nullptr);
    EXPECT_EQ(writing->WaitFor(1000), 400u) << "after the end, readers take what is there";

    // A writer that goes without saying it is done is forgotten all the same.
    FileInProgress::Begin("/scratch/c.wav", 10);
    EXPECT_EQ(FileInProgress::Find("/scratch/c.wav"), nullptr);
}

TEST(FileInProgress, ANewWriterOfThePathTakesItOver) {
    auto first = FileInProgress::Begin("/scratch/a.wav", 10);
    auto second = FileInProgress::Begin("/scratch/a.wav", 20);
    EXPECT_EQ(FileInProgress::Find("/scratch/a.wav"), second);
    first->End();
    first.reset();
    EXPECT_EQ(FileInProgress::Find("/scratch/a.wav"), second) << "the old writer's end";
    second->End();
    EXPECT_EQ(FileInProgress::Find("/scratch/a.wav"), nullptr);
}

// How long a writer waits for a reader's demand at most: a deadline, not a measure of speed. A
// reader that returns without waiting lets the writer go at once.
constexpr auto kPatience = std::chrono::minutes(1);

// The writer acts only once the reader waits for bytes not written yet, and says so before it
// acts: a reader that saw no such word went on without waiting.
TEST(FileInProgress, AWaitingReaderGoesOnWhenTheBytesComeTheWritingEndsOrItStops) {
    enum class Release { Advance, End, Stop };
    for (Release release : {Release::Advance, Release::End, Release::Stop}) {
        SCOPED_TRACE(static_cast<int>(release));
        auto writing = FileInProgress::Begin("/scratch/a.wav", 1000);
        writing->Advance(100);
        std::stop_source stop;
        std::atomic<bool> released = false;
        std::stop_source readerReturned;
        std::thread other([&] {
            EXPECT_TRUE(writing->AwaitDemand(kPatience, readerReturned.get_token()))
                << "the reader never waited";
            released = true;
            if (release == Release::Advance) writing->Advance(800);
            if (release == Release::End) writing->End();
            if (release == Release::Stop) stop.request_stop();
        });
        const std::uint64_t written = writing->WaitFor(700, stop.get_token());
        readerReturned.request_stop();
        EXPECT_TRUE(released) << "the reader went on before it was released";
        other.join();
        EXPECT_EQ(written, release == Release::Advance ? 800u : 100u);
    }
}

TEST(FileInProgress, AWriterHoldingBackGoesOnWhenAReaderNeedsMoreOrItIsStopped) {
    auto writing = FileInProgress::Begin("/scratch/a.wav", 1000);
    writing->Advance(100);
    std::uint64_t read = 0;
    std::thread reader([&] { read = writing->WaitFor(500); });
    EXPECT_TRUE(writing->AwaitDemand(kPatience, {}));  // returns once the reader waits
    writing->Advance(1000);
    reader.join();
    EXPECT_EQ(read, 1000u);

    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(writing->AwaitDemand(kPatience, stop.get_token())) << "stopped, with no demand";
    // A reader that asks for what is written already is no demand: patience runs out.
    EXPECT_EQ(writing->WaitFor(1000), 1000u);
    EXPECT_FALSE(writing->AwaitDemand(std::chrono::milliseconds(1), {}));
}

// Copying a file once it is whole: the wait for the end asks for every byte, so that a writer
// holding back goes on at once.
TEST(FileInProgress, AReaderWaitingForTheEndIsADemandForTheWholeFile) {
    auto writing = FileInProgress::Begin("/scratch/a.wav", 1000);
    writing->Advance(100);
    std::atomic<bool> ended = false;
    std::stop_source readerReturned;
    std::thread reader([&] {
        writing->WaitForEnd();
        EXPECT_TRUE(ended) << "the reader went on before the end";
        readerReturned.request_stop();
    });
    EXPECT_TRUE(writing->AwaitDemand(kPatience, readerReturned.get_token()))
        << "waiting for the end asked for nothing";
    ended = true;
    writing->End();
    reader.join();
}

}  // namespace
}  // namespace orvane
