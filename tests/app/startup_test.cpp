#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gamedata/game_search.h"
#include "gamedata/global.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "testkit/archives.h"
#include "testkit/fake_platform.h"
#include "testkit/game_dir.h"
#include "testkit/scoped_env.h"

namespace orvane {
namespace {

using testkit::FakePlatformServices;

constexpr const char* kNotInstalledBox =
    "Orvane Viewer: Orvane is not installed.\r\nTo View the game content from the CD's,\r\n"
    "insert CD 4 and press 'OK'";

TEST(Startup, InstallFolderFromTheStoreGetsItsSeparator) {
    testkit::ScopedEnvironment env;
    WriteRegString(kHKeyCurrentUser, "Software\\Brandovar\\Velkin", "Root", "/games/orvane");
    FakePlatformServices services;
    GameLocation location;
    ASSERT_TRUE(LocateGame(location, services, GameSearch{}));
    EXPECT_EQ(location.installFolder, "/games/orvane/");
    EXPECT_EQ(location.localRootFolder, "");
    EXPECT_TRUE(services.messages.empty());
}

TEST(Startup, RootArchiveInTheCurrentFolderIsCopiedAndUsedFromThen) {
    testkit::ScopedEnvironment env;
    std::string archive = testkit::BuildRootArchive({{1, 0, "Intro"}});
    testkit::WriteFile(env.currentFolder() + "x.xarc", archive);
    FakePlatformServices services;
    GameLocation location;
    ASSERT_TRUE(LocateGame(location, services, GameSearch{}));
    EXPECT_EQ(location.localRootFolder, ProgramFolder());
    EXPECT_TRUE(FileExists(ProgramFolder() + "x.xarc"));

    // The copy serves even when the original has gone.
    std::filesystem::remove(env.currentFolder() + "x.xarc");
    GameLocation again;
    ASSERT_TRUE(LocateGame(again, services, GameSearch{}));
    EXPECT_EQ(LocateGameFile(again, "x.xarc"), ProgramFolder() + "x.xarc");
}

TEST(Startup, AsksForTheCdUntilCancelled) {
    testkit::ScopedEnvironment env;
    FakePlatformServices services;
    services.messageAnswers = {MessageResult::Ok, MessageResult::Ok, MessageResult::Cancel};
    GameLocation location;
    EXPECT_FALSE(LocateGame(location, services, GameSearch{}));
    ASSERT_EQ(services.messages.size(), 3u);
    EXPECT_EQ(services.MessageLines()[0], kNotInstalledBox);
    EXPECT_EQ(services.messages[0].buttons, MessageButtons::OkCancel);
}

}  // namespace
}  // namespace orvane
