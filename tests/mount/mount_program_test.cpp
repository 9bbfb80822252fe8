// orvane-mount as users run it: the kernel's mount, read by ordinary processes.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QProcess>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "extract/save_file.h"
#include "gamedata/node.h"
#include "mount_session.h"
#include "real_mount.h"
#include "testkit/archives.h"
#include "testkit/machine_needs.h"
#include "testkit/sound_writer.h"

namespace orvane::mount::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// CannotMountReason is empty when this machine can mount for real. Otherwise the test is skipped,
// or failed in CI, with that reason. The do-while(false) wrapper makes the macro act as one
// statement that takes the caller's semicolon.
#define SKIP_WITHOUT_FUSE()                                                    \
    do {                                                                       \
        if (const std::string reason = CannotMountReason(); !reason.empty()) { \
            SKIP_OR_FAIL_IN_CI("not mounted for real: " << reason);            \
        }                                                                      \
    } while (false)

// Every file and folder of a game folder with its size and time, to see that nothing changed.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(
    const std::string& folder) {
    // Keys are full paths. Folders record size 0, so only their time counts. Comparing two maps
    // catches any entry that was added, removed, resized or touched.
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                        entry.last_write_time()};
    }
    return files;
}

// Reads every file below the mount point, sorted by path, and prints one checksum of them all.
QProcess* StartReadingEverything(const std::string& point) {
    // The process is on the heap and goes to FinishedOutput, which deletes it, so each process
    // started here must be passed there once. The mount point is passed as $0, so a path with
    // spaces stays one argument. find -print0 piped into sort -z gives every process the same
    // order, so their checksums can be compared.
    auto* process = new QProcess;
    process->start("/bin/sh", {"-c",
                               "cd \"$0\" && find . -type f -print0 | sort -z | "
                               "xargs -0 cat | cksum",
                               QString::fromStdString(point)});
    return process;
}

std::string FinishedOutput(QProcess* process) {
    // Waits up to two minutes. The exit code is checked afterwards, and stderr goes into the
    // failure message.
    EXPECT_TRUE(process->waitForFinished(120000));
    std::string out = process->readAllStandardOutput().toStdString();
    EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    delete process;
    return out;
}

// The key attribute of a mounted file or folder.
std::string KeyOf(const std::string& path) {
    // getxattr returns -1 when the attribute is missing or longer than the buffer. That gives an
    // empty string, which never matches an expected key.
    char value[4096];
    const ssize_t length = ::getxattr(path.c_str(), "user.orvane.key", value, sizeof value);
    return length < 0 ? std::string() : std::string(value, static_cast<std::size_t>(length));
}

TEST(MountedFolder, EveryFileHoldsWhatSavingWritesForItsNode) {
    SKIP_WITHOUT_FUSE();
    RealMount mount(DemoGameFolder());
    ASSERT_TRUE(mount.WaitMounted()) << mount.Errors();
    // The mount root carries the key of the root archive, x.xarc.
    EXPECT_EQ(KeyOf(mount.point()), "x.xarc");

    // The test's own tree of the same game, read as the walk goes (depth first, so the folder
    // that reading another one puts back is done by then).
    MountSession own;
    own.UseDemo();
    own.browser.OpenGame();
    testkit::GameDir saved;
    int files = 0;
    // Each folder is reached before its contents. Reading its content in the test's own tree first
    // lets the keys of its children be found by own.tree.Find.
    for (const auto& entry : fs::recursive_directory_iterator(mount.point())) {
        const std::string path = entry.path().string();
        // The key attribute is what ties a mounted entry to the node in the test's own tree.
        Node* node = own.tree.Find(KeyOf(path));
        ASSERT_NE(node, nullptr) << path;
        if (entry.is_directory()) {
            own.browser.ReadContent(node);
            continue;
        }
        // saved.path() ends in a separator. Files of the same name in different folders reuse one
        // target, which is harmless because each target is compared right after it is saved.
        std::string target = saved.path() + entry.path().filename().string();
        ASSERT_EQ(SaveFile(own.browser, *node, target, {}).outcome, SaveOutcome::Written) << path;
        const std::string bytes = testkit::ReadFile(path);
        EXPECT_EQ(bytes, testkit::ReadFile(target)) << path;
        EXPECT_EQ(entry.file_size(), bytes.size()) << path;
        ++files;
    }
    // More than 4000 files shows the walk covered the whole demo game, not just a few folders.
    EXPECT_GT(files, 4000);
    EXPECT_EQ(mount.Unmount(), 0);
    EXPECT_EQ(mount.Errors(), "");
}

TEST(MountedFolder, TwoProcessesReadEveryFileAtOnce) {
    SKIP_WITHOUT_FUSE();
    RealMount mount(DemoGameFolder());
    ASSERT_TRUE(mount.WaitMounted()) << mount.Errors();
    // Both start on a mount that has converted nothing yet, so they race for every conversion.
    QProcess* first = StartReadingEverything(mount.point());
    QProcess* second = StartReadingEverything(mount.point());
    const std::string one = FinishedOutput(first);
    const std::string two = FinishedOutput(second);
    EXPECT_EQ(one, two);
    // A third read, once both racing reads are done, must match as well, so conversions made under
    // the race equal the ones kept afterwards.
    EXPECT_EQ(FinishedOutput(StartReadingEverything(mount.point())), one);
    EXPECT_EQ(mount.Unmount(), 0);
    EXPECT_EQ(mount.Errors(), "");
}

TEST(MountedFolder, DamagedEntryGivesAnInputOutputErrorAndOneLine) {
    SKIP_WITHOUT_FUSE();
    testkit::GameDir game;
    WriteBrokenGame(game);
    RealMount mount(game.path());
    ASSERT_TRUE(mount.WaitMounted()) << mount.Errors();

    // Bad.wav's data runs past its entry; Torn.wav's header cannot even tell its size.
    for (const std::string name : {"Bad.wav", "Torn.wav"}) {
        // Each damaged file is read twice, and both reads must fail with EIO. The error count
        // below still expects one line per entry, not one per attempt.
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(name);
            const int fd = ::open((mount.point() + "/Broken/" + name).c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            char buffer[64];
            errno = 0;
            EXPECT_EQ(::read(fd, buffer, sizeof buffer), -1);
            EXPECT_EQ(errno, EIO);
            ::close(fd);
        }
    }
    // Good.wav sits in the same archive and must still read in full.
    EXPECT_EQ(testkit::ReadFile(mount.point() + "/Broken/Good.wav").size(), 44u + 64u);
    EXPECT_TRUE(IsMountPoint(mount.point()));
    EXPECT_EQ(mount.Unmount(), 0);
    const std::string errors = mount.Errors();
    // Exactly two newline-ended lines, one per damaged entry. Each has the form "orvane-mount:
    // mounted path (archive|member): reason".
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    EXPECT_THAT(errors, HasSubstr("orvane-mount: /Broken/Bad.wav (Broken\\Broken.xarc|bad.isn): "));
    EXPECT_THAT(errors, HasSubstr("runs past the end of the entry"));
    EXPECT_THAT(errors,
                HasSubstr("orvane-mount: /Broken/Torn.wav (Broken\\Broken.xarc|torn.isn): "));
}

// A game file re-copied or updated while mounted: what lies past its new end cannot be read
// (an input/output error and one line), the mount goes on answering, and once the file is
// whole again its entries are read anew.
TEST(MountedFolder, AnArchiveThatShrinksWhileMountedGivesErrorsNotACrash) {
    SKIP_WITHOUT_FUSE();
    using namespace testkit;
    testkit::GameDir game;
    // The last sound is large, so cutting 30000 bytes off the archive's end lands inside its data
    // while the first sound stays whole.
    const std::string first = BuildPcmSoundEntry(SoundLayout("0", "1", std::string(4096, 'a')));
    const std::string last = BuildPcmSoundEntry(SoundLayout("0", "1", std::string(70000, 'z')));
    XrcRecordLayout tree = Record(1, 0, "Sounds", "",
                                  {Record(16, 0, "First", xrcdata::Counted("first.isn")),
                                   Record(16, 0, "Last", xrcdata::Counted("last.isn"))});
    game.Write("x.xarc", BuildRootArchive({{1, 0, "Sounds"}}));
    const std::string archive =
        BuildXarc({{"Sounds.xrc", BuildXrc(tree)}, {"first.isn", first}, {"last.isn", last}});
    game.Write("Sounds/Sounds.xarc", archive);
    RealMount mount(game.path());
    ASSERT_TRUE(mount.WaitMounted()) << mount.Errors();
    const std::string sounds = mount.point() + "/Sounds/";
    // The size is known from the header alone, before any data is read.
    ASSERT_EQ(fs::file_size(sounds + "Last.wav"), 44u + 70000u);  // listed: headers were read
    // First.wav is read before the cut, so it can be compared once the archive is damaged.
    const std::string firstWav = testkit::ReadFile(sounds + "First.wav");

    // Cut in the middle of the last sound.
    ASSERT_EQ(::truncate((game.path() + "Sounds/Sounds.xarc").c_str(),
                         static_cast<off_t>(archive.size() - 30000)),
              0);
    const int fd = ::open((sounds + "Last.wav").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[4096];
    errno = 0;
    // Offset 60000 of Last.wav falls in the part of its data that the cut removed.
    EXPECT_EQ(::pread(fd, buffer, sizeof buffer, 60000), -1);
    EXPECT_EQ(errno, EIO);
    ::close(fd);
    EXPECT_TRUE(IsMountPoint(mount.point()));
    EXPECT_TRUE(fs::is_directory(mount.point() + "/Sounds"));
    // Entries that lie before the cut still give the same bytes.
    EXPECT_EQ(testkit::ReadFile(sounds + "First.wav"), firstWav);

    // Whole again: read anew.
    game.Write("Sounds/Sounds.xarc", archive);
    // After the archive is written back, the whole sound reads again, with all 70000 bytes of its
    // data.
    const std::string lastWav = testkit::ReadFile(sounds + "Last.wav");
    EXPECT_EQ(lastWav.size(), 44u + 70000u);
    EXPECT_EQ(lastWav.substr(44), std::string(70000, 'z'));
    EXPECT_EQ(mount.Unmount(), 0);
    const std::string errors = mount.Errors();
    // Only the failed pread is reported; the later full read adds no line.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_THAT(errors,
                HasSubstr("orvane-mount: /Sounds/Last.wav (Sounds\\Sounds.xarc|last.isn): "));
}

TEST(MountedFolder, NothingIsWrittenToTheGame) {
    SKIP_WITHOUT_FUSE();
    const auto before = Snapshot(DemoGameFolder());
    RealMount mount(DemoGameFolder());
    ASSERT_TRUE(mount.WaitMounted()) << mount.Errors();
    const std::string folder = mount.point() + "/Intro";
    const std::string file = folder + "/data.bin";
    // Each call is paired with a label, so a failure names which operation was let through.
    struct Attempt {
        const char* what;
        std::function<int()> call;
    };
    const std::vector<Attempt> attempts = {
        {"create", [&] { return ::open((folder + "/new").c_str(), O_CREAT | O_WRONLY, 0644); }},
        {"open for writing", [&] { return ::open(file.c_str(), O_WRONLY); }},
        {"truncate", [&] { return ::truncate(file.c_str(), 0); }},
        {"delete", [&] { return ::unlink(file.c_str()); }},
        {"rename", [&] { return ::rename(file.c_str(), (folder + "/moved").c_str()); }},
        {"make a folder", [&] { return ::mkdir((folder + "/sub").c_str(), 0755); }},
        {"remove a folder", [&] { return ::rmdir((folder + "/Cellar").c_str()); }},
        {"set an attribute",
         [&] { return ::setxattr(file.c_str(), "user.orvane.key", "x", 1, 0); }},
        {"change the mode", [&] { return ::chmod(file.c_str(), 0777); }},
    };
    // Every attempt must fail with -1 and EROFS, the error for a read-only file system.
    for (const Attempt& attempt : attempts) {
        errno = 0;
        EXPECT_EQ(attempt.call(), -1) << attempt.what;
        EXPECT_EQ(errno, EROFS) << attempt.what;
    }
    // data.bin still holds its four bytes after the truncate and open-for-writing attempts.
    EXPECT_EQ(testkit::ReadFile(file), std::string("\x00\x01\x02\x03", 4));
    EXPECT_EQ(mount.Unmount(), 0);
    // The snapshot is taken after unmounting and must match the one taken before mounting.
    EXPECT_EQ(Snapshot(DemoGameFolder()), before);
}

TEST(MountedFolder, WithoutForegroundTheCommandReturnsOnceMounted) {
    SKIP_WITHOUT_FUSE();
    testkit::GameDir folder;
    // Without -f, the command has to return on its own within 30 seconds. Once it has returned,
    // the point must already be a mount point. No RealMount owns this mount, so fusermount3 takes
    // it down here.
    const std::string point = folder.MakeDir("mnt");
    QProcess command;
    command.start(ORVANE_MOUNT, {"--game", QString::fromStdString(DemoGameFolder()),
                                 QString::fromStdString(point)});
    ASSERT_TRUE(command.waitForFinished(30000));
    EXPECT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
    ASSERT_TRUE(IsMountPoint(point));
    EXPECT_TRUE(fs::is_directory(point + "/Intro/Cellar"));
    EXPECT_EQ(QProcess::execute("fusermount3", {"-u", QString::fromStdString(point)}), 0);
    EXPECT_FALSE(IsMountPoint(point));
}

TEST(MountedFolder, UsageErrorsMountNothing) {
    // Each list is a usage error: no arguments, a zero memory limit, an unknown option, or two
    // paths without --game. Each must exit with code 2 and print the usage on stderr.
    for (const QStringList& args : {QStringList{}, QStringList{"--memory", "0", "/tmp"},
                                    QStringList{"--bogus", "/tmp"}, QStringList{"/a", "/b"}}) {
        QProcess command;
        command.start(ORVANE_MOUNT, args);
        ASSERT_TRUE(command.waitForFinished(30000));
        EXPECT_EQ(command.exitCode(), 2) << args.join(' ').toStdString();
        EXPECT_THAT(command.readAllStandardError().toStdString(), HasSubstr("usage: orvane-mount"));
    }
}

TEST(MountedFolder, HelpPrintsTheUsageAndSucceeds) {
    // rfind with position 0 checks that stdout starts with the usage text. stderr must stay empty
    // when help is asked for.
    for (const QString flag : {"--help", "-h"}) {
        QProcess command;
        command.start(ORVANE_MOUNT, {flag});
        ASSERT_TRUE(command.waitForFinished(30000));
        EXPECT_EQ(command.exitCode(), 0);
        EXPECT_EQ(command.readAllStandardOutput().toStdString().rfind("usage: orvane-mount", 0),
                  0u);
        EXPECT_EQ(command.readAllStandardError().toStdString(), "");
    }
}

TEST(MountedFolder, OptionsThatWouldMakeItWritableAreRefused) {
    // There is no FUSE check here, because the options are refused before anything is mounted. rw
    // is refused wherever it stands in the list, and the point never becomes a mount point.
    testkit::GameDir folder;
    const std::string point = folder.MakeDir("mnt");
    for (const QString options : {"rw", "allow_other,rw", "rw,noatime"}) {
        QProcess command;
        command.start(ORVANE_MOUNT, {"--game", QString::fromStdString(DemoGameFolder()), "-o",
                                     options, QString::fromStdString(point)});
        ASSERT_TRUE(command.waitForFinished(30000));
        EXPECT_EQ(command.exitCode(), 2) << options.toStdString();
        EXPECT_THAT(command.readAllStandardError().toStdString(),
                    HasSubstr("orvane-mount: -o rw: the game is mounted read-only"));
        EXPECT_FALSE(IsMountPoint(point));
    }
}

TEST(MountedFolder, AFolderThatIsAlreadyAMountPointIsRefused) {
    SKIP_WITHOUT_FUSE();
    RealMount mount(DemoGameFolder());
    ASSERT_TRUE(mount.WaitMounted()) << mount.Errors();
    QProcess second;
    // The second command runs with -f. It finishing within the wait with exit code 2 shows that it
    // refused the folder rather than mounting over it.
    second.start(ORVANE_MOUNT, {"-f", "--game", QString::fromStdString(DemoGameFolder()),
                                QString::fromStdString(mount.point())});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 2);
    EXPECT_THAT(second.readAllStandardError().toStdString(),
                HasSubstr(mount.point() + " is already a mount point"));
    // The first mount goes on serving, and one unmount takes it down.
    EXPECT_TRUE(fs::is_directory(mount.point() + "/Intro/Cellar"));
    EXPECT_EQ(mount.Unmount(), 0);
    EXPECT_FALSE(IsMountPoint(mount.point()));
}

}  // namespace
}  // namespace orvane::mount::test
