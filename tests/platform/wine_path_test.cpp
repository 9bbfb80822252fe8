// Windows paths of a Wine prefix mapped to local folders through its drive links.
#include "platform/wine_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testkit/game_dir.h"
#include "testkit/wine_prefix.h"

namespace orvane {
namespace {

// The cases check that lookup ignores case and also resolves a name that exists in several
// spellings, as "orvane" and "ORVANE" do here.
TEST(MapWindowsFolder, FollowsTheDriveLinkAndMatchesNamesIgnoringCase) {
    testkit::GameDir dir;
    const std::string prefix = dir.path() + "pfx";
    testkit::MakeWinePrefix(prefix);
    dir.MakeDir("pfx/drive_c/Games/Orvane Gold");
    dir.MakeDir("pfx/drive_c/Games/orvane");  // exact spelling wins over another case
    dir.MakeDir("pfx/drive_c/Games/ORVANE");
    dir.Write("pfx/drive_c/Games/Readme", "not a folder");
    // Expected paths are built from the canonical prefix, so each mapped result is a resolved real
    // path that ends in a slash. A raw prefix would not compare equal wherever the test folder
    // sits behind a symlink.
    const std::string real = std::filesystem::canonical(prefix).string() + "/drive_c/Games/";
    // The Z: case puts an absolute local path, written with forward slashes, after the drive
    // letter and expects it to land on the same folder as the C: cases.
    const std::string outside = std::filesystem::canonical(dir.path()).string() + "/";

    struct Case {
        std::string windows;
        std::optional<std::string> local;
    };
    // Dot segments are resolved, and ".." at the drive root stays at the root. The "\\?\" form,
    // forward slashes and a trailing separator all map alike. A variable to expand, a UNC share, a
    // relative path, an unknown drive, a file or a missing folder each give nullopt.
    const std::vector<Case> cases = {
        {"C:\\Games\\Orvane Gold", real + "Orvane Gold/"},
        {"c:\\GAMES\\orvane gold\\", real + "Orvane Gold/"},
        {"C:/Games/ORVANE", real + "ORVANE/"},
        {"C:\\Games\\orvane", real + "orvane/"},
        {"C:\\Games\\.\\Nowhere\\..\\Orvane Gold", real + "Orvane Gold/"},
        {"C:\\..\\..\\Games\\Orvane Gold", real + "Orvane Gold/"},  // not above the drive
        {"\\\\?\\C:\\Games\\Orvane Gold", real + "Orvane Gold/"},
        {"C:", std::filesystem::canonical(prefix).string() + "/drive_c/"},
        {"Z:" + outside + "pfx\\drive_c\\Games\\Orvane Gold", real + "Orvane Gold/"},
        {"C:\\Games\\Missing", std::nullopt},
        {"C:\\Games\\Readme", std::nullopt},
        {"D:\\Games\\Orvane Gold", std::nullopt},  // no such drive
        {"Games\\Orvane Gold", std::nullopt},      // no drive at all
        {"%ProgramFiles%\\Orvane", std::nullopt},
        {"\\\\server\\share\\Orvane", std::nullopt},
        {"", std::nullopt},
    };
    // SCOPED_TRACE tags each failure with its Windows path, because every case otherwise reports
    // from the same EXPECT_EQ line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(MapWindowsFolder(prefix, c.windows), c.local);
    }
}

}  // namespace
}  // namespace orvane
