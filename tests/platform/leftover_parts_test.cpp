// Part files that writers killed before naming their file leave behind.
#include "platform/leftover_parts.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "testkit/game_dir.h"

namespace orvane {
namespace {

// A process number that no process holds: that of a child that has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(RemoveLeftoverParts, RemovesThoseOfProcessesThatNoLongerRunAndOnlyThose) {
    testkit::GameDir dir;
    const pid_t ended = EndedProcess();
    // A running process of another program: it took over the number of a writer gone before.
    pid_t other = 0;
    char sleepName[] = "sleep";
    char seconds[] = "60";
    char* argv[] = {sleepName, seconds, nullptr};
    ASSERT_EQ(::posix_spawn(&other, "/bin/sleep", nullptr, nullptr, argv, nullptr), 0);
    // The new program's name shows a moment after the spawn returns.
    const std::string comm = "/proc/" + std::to_string(other) + "/comm";
    for (int tries = 0; tries < 10000 && testkit::ReadFile(comm) != "sleep\n"; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    const std::string e = std::to_string(ended);
    const std::set<std::string> kept = {
        PartName(::getpid(), 3),  // this process is still writing it
        ".orvane-" + e + "-1.part.txt", ".orvane-" + e + "-x.part",
        ".orvane-" + e + ".part",       ".orvane--1.part",
        "orvane-" + e + "-1.part",
        ".orvane-" + e + "-7.part",  // a folder
    };
    for (const std::string& name : kept) {
        if (name.ends_with("-7.part")) {
            dir.MakeDir(name);
        } else {
            dir.Write(name, "kept");
        }
    }
    dir.Write(PartName(ended, 1), "left by a killed writer");
    dir.Write(PartName(ended, 2), "");
    dir.Write(PartName(other, 5), "left before a restart");

    EXPECT_EQ(RemoveLeftoverParts(dir.path()), 3u);
    EXPECT_EQ(testkit::NamesIn(dir.path()), kept);
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
}

}  // namespace
}  // namespace orvane
