// CD-ROM drives: the mounted iso9660 and udf volumes of a mount table, in mount order.
#include "platform/drives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testkit/game_dir.h"

namespace orvane {
namespace {

TEST(FindCdDrives, ListsMountedDiscVolumesInMountOrder) {
    testkit::GameDir dir;
    const std::string root = dir.path();
    // Creates folders only for the volumes that should be found or excluded by type; "gone" gets
    // no folder, so its line names a missing path.
    for (const char* mount : {"cd one", "dvd", "tab\tand\\back", "disk"}) {
        std::filesystem::create_directory(root + mount);
    }
    // Mount points in the table write space, tab and backslash as the octal escapes \040, \011 and
    // \134, as the kernel's mount table does; the expected paths are the decoded names.
    const std::string table =
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "/dev/sr0 " +
        root +
        "cd\\040one iso9660 ro,nosuid 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sr1 " +
        root +
        "gone iso9660 ro 0 0\n"  // unmounted since: skipped
        "not a mount line\n"
        "\n"
        "/dev/sdb1 " +
        root +
        "disk vfat rw 0 0\n"
        "/dev/sr2 " +
        root +
        "dvd udf ro 0 0\n"
        "/dev/loop0 " +
        root +
        "tab\\011and\\134back iso9660 ro 0 0\n"
        "/dev/sr3 " +
        root + "cd\\040one\\ iso9660 ro 0 0\n";  // a lone backslash stays as it is
    const std::string mounts = dir.Write("mounts", table);

    // Only iso9660 and udf lines whose folder exists count, in table order; the ext4, proc, vfat,
    // malformed and blank lines are skipped, and the last line keeps its lone backslash, so it
    // names no existing folder.
    EXPECT_EQ(FindCdDrives(mounts),
              (std::vector<std::string>{root + "cd one", root + "dvd", root + "tab\tand\\back"}));
}

TEST(FindCdDrives, IsEmptyWithoutAMountTable) {
    testkit::GameDir dir;
    EXPECT_TRUE(FindCdDrives(dir.path() + "no-such-table").empty());
    // A missing table and an empty one both give no drives rather than an error.
    EXPECT_TRUE(FindCdDrives(dir.Write("empty", "")).empty());
}

}  // namespace
}  // namespace orvane
