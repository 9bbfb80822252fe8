// Output files are written whole or not at all.
#include "extract/entry_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/game_error.h"
#include "testkit/game_dir.h"

namespace orvane {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// While alive, a file may not grow past a few kilobytes: writing more fails as on a full disk.
class SmallDisk {
public:
    SmallDisk() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending us
        rlimit small = saved_;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(WriteOutputFile, AWriteThatFailsLeavesTheTargetAsItWas) {
    testkit::GameDir dir;
    const std::string target = dir.Write("out/Sound.wav", "the old file");
    const std::string fresh = dir.path() + "out/New.wav";
    {
        SmallDisk disk;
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

}  // namespace
}  // namespace orvane
