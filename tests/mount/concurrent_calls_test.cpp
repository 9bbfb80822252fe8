// Calls of the mounted game from several threads at once: what one call does to the tree never
// keeps another waiting that finds what it asks for in the folders listed so far.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>

#include "mount_session.h"
#include "mounted_game.h"
#include "testkit/archives.h"
#include "testkit/sound_writer.h"

namespace orvane::mount::test {
namespace {

using ::testing::ElementsAre;

// Only ever reached when a call waits for one that cannot go on before it: the listing below
// holds the tree, and the calls elsewhere take microseconds.
constexpr auto kDeadlockGuard = std::chrono::seconds(60);

// Script mode: "Small" holds the sounds A and B; "Big" holds count sounds all captioned "r",
// in its folder "Inner" when inner.
void WriteTwoFolderGame(const testkit::GameDir& game, int count, bool inner = false) {
    using namespace testkit;
    const std::string sound = BuildPcmSoundEntry(SoundLayout("0", "1", std::string(64, 's')));
    game.Write("x.xarc", BuildRootArchive({{1, 0, "Small"}, {1, 0, "Big"}}));
    XrcRecordLayout small = Record(1, 0, "Small", "",
                                   {Record(16, 0, "A", xrcdata::Counted("a.isn")),
                                    Record(16, 0, "B", xrcdata::Counted("b.isn"))});
    game.Write("Small/Small.xarc",
               BuildXarc({{"Small.xrc", BuildXrc(small)}, {"a.isn", sound}, {"b.isn", sound}}));
    XrcRecordLayout sounds = Record(7, 0, "Inner", "");
    std::vector<Member> members = {{"Big.xrc", ""}};
    for (int i = 0; i < count; ++i) {
        const std::string member = "s" + std::to_string(i) + ".isn";
        sounds.children.push_back(Record(16, 0, "r", xrcdata::Counted(member)));
        members.push_back({member, sound});
    }
    XrcRecordLayout big = Record(1, 0, "Big", "");
    if (inner) {
        big.children.push_back(std::move(sounds));
    } else {
        big.children = std::move(sounds.children);
    }
    members[0].data = BuildXrc(big);
    game.Write("Big/Big.xarc", BuildXarc(members));
}

// What calls in the small folder found, made on a thread of their own.
struct Elsewhere {
    int stat = -1;
    EntryStat listed;
    std::vector<std::string> names;
    std::string bytes;  // a conversion
    std::string key;
};

Elsewhere CallElsewhere(MountSession& session) {
    Elsewhere found;
    found.stat = session.mounted->Stat("Small/A.wav", found.listed);
    found.names = session.Names("Small");
    found.bytes = session.Read("Small/B.wav");
    EXPECT_EQ(session.mounted->Key("Small/A.wav", found.key), 0);
    return found;
}

TEST(ConcurrentCalls, CallsElsewhereAreAnsweredWhileAnArchiveIsRead) {
    MountSession session;
    WriteTwoFolderGame(session.game, 5);
    MountedGame& game = session.Start({.fileMode = false});
    ASSERT_EQ(session.Names("Small"), (std::vector<std::string>{"A.wav", "B.wav"}));

    // The game announces the read of Big's archive, and the test pauses it there while another
    // thread asks about the small folder; a second listing of Big waits for the first.
    std::atomic<int> announced = 0;
    std::future<Elsewhere> elsewhere;
    bool answeredMeanwhile = false;
    std::future<std::vector<std::string>> secondListing;
    game.OnLongWork([&] {
        if (announced++ != 0) return;
        secondListing = std::async(std::launch::async, [&] { return session.Names("Big"); });
        elsewhere = std::async(std::launch::async, [&] { return CallElsewhere(session); });
        answeredMeanwhile = elsewhere.wait_for(kDeadlockGuard) == std::future_status::ready;
    });
    const std::vector<std::string> big = session.Names("Big");
    ASSERT_TRUE(elsewhere.valid() && secondListing.valid());
    EXPECT_TRUE(answeredMeanwhile) << "a call elsewhere waited for the archive being read";
    EXPECT_EQ(secondListing.get(), big);

    const Elsewhere found = elsewhere.get();
    EXPECT_EQ(found.stat, 0);
    EXPECT_EQ(found.listed.size, 44u + 64u);
    EXPECT_EQ(found.names, (std::vector<std::string>{"A.wav", "B.wav"}));
    EXPECT_EQ(found.bytes.size(), 44u + 64u);
    EXPECT_EQ(found.key, "Small\\Small.xarc|a.isn");
    EXPECT_THAT(big, ElementsAre("r.wav", "r (2).wav", "r (3).wav", "r (4).wav", "r (5).wav"));
    EXPECT_EQ(game.archivesRead(), 2u);
    EXPECT_THAT(session.reports, ElementsAre());
}

// A folder of kLongListing nodes is long work to list even once its archive is read: others
// are served meanwhile, and the archive stays read while it is listed, whatever they let go.
TEST(ConcurrentCalls, AFolderBeingListedKeepsItsArchiveWhileOthersAreAnswered) {
    MountSession session;
    WriteTwoFolderGame(session.game, kLongListing, /*inner=*/true);
    // Room for no archive: a call lets go of every archive that no call in progress is in.
    MountedGame& game = session.Start({.fileMode = false, .memoryLimit = 1});
    ASSERT_EQ(session.Names("Big"), (std::vector<std::string>{"Inner"}));  // reads the archive

    std::atomic<int> announced = 0;
    std::future<int> elsewhere;
    bool answeredMeanwhile = false;
    std::vector<std::string> top;
    game.OnLongWork([&] {
        if (announced++ != 0) return;
        elsewhere = std::async(std::launch::async, [&] {
            top = session.Names("");
            EntryStat stat;
            return game.Stat("Small", stat);
        });
        answeredMeanwhile = elsewhere.wait_for(kDeadlockGuard) == std::future_status::ready;
    });
    const std::vector<FolderEntry> inner = session.List("Big/Inner");
    ASSERT_TRUE(elsewhere.valid());
    EXPECT_TRUE(answeredMeanwhile) << "a call elsewhere waited for the folder being listed";
    EXPECT_EQ(elsewhere.get(), 0);
    EXPECT_EQ(top, (std::vector<std::string>{"Small", "Big"}));
    // Announced once: the archive was not read again.
    EXPECT_EQ(announced, 1);
    ASSERT_EQ(inner.size(), static_cast<std::size_t>(kLongListing));
    EXPECT_EQ(inner.back().name, "r (" + std::to_string(kLongListing) + ").wav");
    EXPECT_THAT(session.reports, ElementsAre());
}

// Threads reading every file at once while the memory limit lets every archive go as soon as
// no call is on its way: folders are read again and again, listings dropped and made anew
// beside each other's calls, and every file still holds what it holds when read alone.
TEST(ConcurrentCalls, ThreadsReadingEveryFileUnderATightLimitGetWhatOneThreadGets) {
    std::map<std::string, std::string> alone;
    {
        MountSession session;
        session.UseDemo();
        session.Start({.raw = true});
        for (const std::string& path : session.AllFiles()) {
            if (path.rfind("Library/", 0) != 0) alone[path] = session.Read(path);
        }
    }
    ASSERT_GT(alone.size(), 30u);

    MountSession session;
    session.UseDemo();
    session.Start({.raw = true, .memoryLimit = 1});
    std::vector<std::map<std::string, std::string>> read(3);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < read.size(); ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::string> paths;
            for (const auto& [path, bytes] : alone) paths.push_back(path);
            // Each thread goes its own way through the folders.
            std::rotate(paths.begin(), paths.begin() + static_cast<long>(t * paths.size() / 3),
                        paths.end());
            if (t == 1) std::reverse(paths.begin(), paths.end());
            for (const std::string& path : paths) read[t][path] = session.Read(path);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const auto& byThread : read) EXPECT_EQ(byThread, alone);
    EXPECT_THAT(session.reports, ElementsAre());
}

}  // namespace
}  // namespace orvane::mount::test
