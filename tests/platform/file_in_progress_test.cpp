// Files still being written: readers find the writer by path, wait for the bytes they need and
// are let go when the writing ends or they stop.
#include "platform/file_in_progress.h"

#include <gtest/gtest.h>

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

TEST(FileInProgress, AWaitingReaderGoesOnWhenTheBytesComeTheWritingEndsOrItStops) {
    enum class Release { Advance, End, Stop };
    for (Release release : {Release::Advance, Release::End, Release::Stop}) {
        SCOPED_TRACE(static_cast<int>(release));
        auto writing = FileInProgress::Begin("/scratch/a.wav", 1000);
        writing->Advance(100);
        std::stop_source stop;
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (release == Release::Advance) writing->Advance(800);
            if (release == Release::End) writing->End();
            if (release == Release::Stop) stop.request_stop();
        });
        const std::uint64_t written = writing->WaitFor(700, stop.get_token());
        other.join();
        EXPECT_EQ(written, release == Release::Advance ? 800u : 100u);
    }
}

TEST(FileInProgress, AWriterHoldingBackGoesOnWhenAReaderNeedsMoreOrItIsStopped) {
    auto writing = FileInProgress::Begin("/scratch/a.wav", 1000);
    writing->Advance(100);
    std::thread reader([&] { writing->WaitFor(500); });
    writing->AwaitDemand(std::chrono::hours(1), {});  // returns once the reader waits
    writing->Advance(1000);
    reader.join();

    std::stop_source stop;
    stop.request_stop();
    writing->AwaitDemand(std::chrono::hours(1), stop.get_token());
    // A reader that asks for what is written already is no demand: patience runs out.
    EXPECT_EQ(writing->WaitFor(1000), 1000u);
    writing->AwaitDemand(std::chrono::milliseconds(1), {});
}

}  // namespace
}  // namespace orvane
