// Handing files and folders to the desktop.
#include "app/desktop_open.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testkit/fake_platform.h"
#include "testkit/game_dir.h"
#include "testkit/scoped_env.h"

namespace orvane {
namespace {

using testkit::GameDir;

std::string Trimmed(const std::string& folder) {
    return folder.substr(0, folder.size() - 1);
}

TEST(ShellOpen, HandsExistingFilesAndFoldersToTheDesktopAndNothingElse) {
    GameDir dir;
    dir.Write("Saved/Out.wav", "x");
    dir.MakeDir("Empty");
    testkit::FakePlatformServices services;

    EXPECT_GT(ShellOpen(services, dir.path() + "saved\\out.WAV"), 32);
    EXPECT_GT(ShellOpen(services, dir.path() + "Saved/"), 32);
    EXPECT_EQ(ShellOpen(services, dir.path() + "Missing.wav"), 0);
    EXPECT_EQ(ShellOpen(services, dir.path() + "Empty/"), 0);
    EXPECT_EQ(ShellOpen(services, ""), 0);
    ASSERT_EQ(services.opened.size(), 2u);
    EXPECT_EQ(services.opened[0], dir.path() + "Saved/Out.wav");  // the real name on disk
    EXPECT_EQ(Trimmed(services.opened[1]), dir.path() + "Saved");

    services.shellSucceeds = false;
    int result = ShellOpen(services, dir.path() + "Saved/Out.wav");
    EXPECT_GT(result, 0);
    EXPECT_LE(result, 32);
}

// A game in the current folder gives relative paths; the desktop takes those for web addresses.
TEST(ShellOpen, HandsOverAbsolutePaths) {
    testkit::ScopedEnvironment env;  // a fresh current folder
    testkit::WriteFile(env.currentFolder() + "Intro/xarc/cut.bbb", "video");
    testkit::FakePlatformServices services;
    EXPECT_GT(ShellOpen(services, "Intro/xarc/cut.bbb"), 32);
    EXPECT_GT(ShellOpen(services, "Intro\\XARC\\"), 32);
    EXPECT_EQ(services.opened, (std::vector<std::string>{env.currentFolder() + "Intro/xarc/cut.bbb",
                                                         env.currentFolder() + "Intro/xarc/"}));
}

// A folder named in another letter case opens as the folder that exists.
TEST(ShellOpen, OpensAFolderUnderItsNameOnDisk) {
    GameDir dir;
    dir.Write("Saved/Sub/Out.wav", "x");
    testkit::FakePlatformServices services;
    EXPECT_GT(ShellOpen(services, dir.path() + "SAVED\\sub\\"), 32);
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(services.opened[0]).lexically_normal(),
              std::filesystem::path(dir.path() + "Saved/Sub/").lexically_normal());
}

}  // namespace
}  // namespace orvane
