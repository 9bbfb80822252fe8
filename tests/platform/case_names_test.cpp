// Looking up a file or folder by a name that may differ in letter case from the one on disk.
#include "platform/case_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testkit/game_dir.h"
#include "testkit/scoped_env.h"

namespace orvane {
namespace {

TEST(FindEntryIgnoringCase, TellsFilesFromFoldersAndNeverTakesHiddenFiles) {
    testkit::GameDir dir;
    dir.Write("X.XARC", "");
    dir.Write("x.XARC", "");  // the exact spelling wins over another case
    dir.Write(".hidden", "");
    dir.MakeDir("Sub");
    dir.MakeDir(".config");
    // Drops the final "/" that path() ends with, so the expected results join with a single "/".
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    const std::string none = "(none)";
    // Turns a failed lookup into "(none)", so every expectation is a plain string comparison.
    auto find = [&](const std::string& in, const char* name, PathKind kind) {
        return FindEntryIgnoringCase(in, name, kind).value_or(none);
    };
    EXPECT_EQ(find(folder, "X.XARC", PathKind::File), folder + "/X.XARC");
    EXPECT_EQ(find(folder, "x.XARC", PathKind::File), folder + "/x.XARC");
    // Ignoring case, x.xarc matches both files; this checks only that one of them is found, not
    // which one.
    EXPECT_NE(find(folder, "x.xarc", PathKind::File), none);
    // A file is never returned when a folder is asked for, even though the name matches.
    EXPECT_EQ(find(folder, "x.xarc", PathKind::Folder), none);
    EXPECT_EQ(find(folder, "SUB", PathKind::Folder), folder + "/Sub");
    EXPECT_EQ(find(folder, "sub", PathKind::File), none);
    EXPECT_EQ(find(folder, ".HIDDEN", PathKind::File), none);
    // A hidden file is skipped even when its name is spelled exactly, yet a hidden folder such as
    // .config is still found.
    EXPECT_EQ(find(folder, ".hidden", PathKind::File), none);
    EXPECT_EQ(find(folder, ".CONFIG", PathKind::Folder), folder + "/.config");
    EXPECT_EQ(find(folder, "", PathKind::Folder), none);
    // A folder that does not exist yields no match rather than an error.
    EXPECT_EQ(find(folder + "/none", "x", PathKind::File), none);
}

TEST(FindEntryIgnoringCase, LooksInTheCurrentFolderForAnEmptyFolder) {
    testkit::ScopedEnvironment env;
    testkit::WriteFile(env.currentFolder() + "Root.Xarc", "");
    // An empty folder means the current folder, and the result is then the bare name with nothing
    // in front of it.
    EXPECT_EQ(FindEntryIgnoringCase("", "ROOT.XARC", PathKind::File), "Root.Xarc");
}

}  // namespace
}  // namespace orvane
