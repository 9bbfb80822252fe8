/*
 * Test helpers that write small games to disk and drive a MountedGame inside the test process.
 * Start opens the game in the browser and builds the mounted game, sending each reported line into
 * reports, which tests then expect to be empty. Read, List, Names and AllFiles call the mounted
 * game and check every result with gtest expectations, so a failure is recorded but the helper
 * still returns what it got. Start must run before any of the others, because they all go through
 * mounted.
 */
#include "mount_session.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "testkit/archives.h"
#include "testkit/sound_writer.h"

namespace orvane::mount::test {

// Function-local statics are built once per test process, on the first call, and C++ makes that
// first build thread-safe. The demo game is therefore written once and shared by every test that
// asks for it. folder is declared first, so it exists before the lambda writes into it.
const std::string& DemoGameFolder() {
    static const testkit::GameDir folder;
    static const std::string path = [] {
        testkit::WriteDemoGame(folder.path());
        return folder.path();
    }();
    return path;
}

void WriteBrokenGame(const testkit::GameDir& game) {
    using namespace testkit;
    // Three entries in one archive: Good is whole, Bad's length field claims far more than its 64
    // bytes of data, and Torn is a raw string that ends partway through a header.
    const std::string good = BuildPcmSoundEntry(SoundLayout("0", "1", std::string(64, 'g')));
    const std::string bad =
        BuildPcmSoundEntry(SoundLayout("0", "1", std::string(64, 'b')).Length("999999"));
    const std::string torn("Sound torn\0 64 0 1", 18);  // the header stops short
    XrcRecordLayout tree = Record(1, 0, "Broken", "",
                                  {Record(16, 0, "Good", xrcdata::Counted("good.isn")),
                                   Record(16, 0, "Bad", xrcdata::Counted("bad.isn")),
                                   Record(16, 0, "Torn", xrcdata::Counted("torn.isn"))});
    game.Write("x.xarc", BuildRootArchive({{1, 0, "Broken"}}));
    game.Write("Broken/Broken.xarc", BuildXarc({{"Broken.xrc", BuildXrc(tree)},
                                                {"good.isn", good},
                                                {"bad.isn", bad},
                                                {"torn.isn", torn}}));
}

// The file mode is set on the host before OpenGame, and the browser is opened before MountedGame
// is built around it. The report lambda captures this, so the MountedGame must not outlive the
// session.
MountedGame& MountSession::Start(const SessionOptions& options) {
    host.SetFileMode(options.fileMode);
    browser.OpenGame();
    MountOptions mountOptions;
    mountOptions.raw = options.raw;
    mountOptions.memoryLimit = options.memoryLimit;
    mounted =
        std::make_unique<MountedGame>(browser, notices, mountOptions,
                                      [this](const std::string& line) { reports.push_back(line); });
    return *mounted;
}

std::string MountSession::Read(const std::string& path) {
    OpenedFile file;
    const int opened = mounted->Open(path, file);
    EXPECT_EQ(opened, 0) << path;
    EXPECT_TRUE(file.readable()) << path;
    // Two pieces, as the kernel asks for a file in pieces; the second asks past the end.
    const std::size_t half = file.size() / 2;
    std::string buffer;
    // value_or puts a visible marker in place of a failed piece, so the size check below also
    // fails and the marker shows in the bytes.
    std::string bytes(file.Bytes(0, half, buffer).value_or("<unreadable>"));
    bytes += file.Bytes(half, file.size() - half + 10, buffer).value_or("<unreadable>");
    EXPECT_EQ(bytes.size(), file.size()) << path;
    // A read that starts exactly at the end must give an empty view, not nullopt.
    EXPECT_EQ(file.Bytes(file.size(), 10, buffer), std::string_view()) << path;
    return bytes;
}

std::vector<FolderEntry> MountSession::List(const std::string& path) {
    std::vector<FolderEntry> entries;
    EXPECT_EQ(mounted->List(path, entries), 0) << path;
    return entries;
}

std::vector<std::string> MountSession::Names(const std::string& path) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : List(path)) names.push_back(entry.name);
    return names;
}

// The root is passed as "", which gives paths without a leading slash. Every entry that is not a
// File is treated as a folder and walked recursively.
std::vector<std::string> MountSession::AllFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const FolderEntry& entry : List(folder)) {
        const std::string path = folder.empty() ? entry.name : folder + "/" + entry.name;
        if (entry.stat.kind == EntryKind::File) {
            files.push_back(path);
        } else {
            for (std::string& below : AllFiles(path)) files.push_back(std::move(below));
        }
    }
    return files;
}

}  // namespace orvane::mount::test
