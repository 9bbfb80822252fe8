// A game mounted from a fuzzed archive: every folder listed and every file read, in both view
// modes and raw, as the mount's core answers the kernel. Files that cannot be had are errors
// of their own (EIO, a line); nothing else may go wrong, and what is held stays in the limit.
#include <cstdlib>
#include <string>

#include "fuzz_game.h"
#include "mounted_game.h"
#include "testkit/archives.h"

namespace {

using namespace orvane;

constexpr std::uint64_t kMemoryLimit = std::uint64_t{16} << 20;

void Require(bool condition) {
    if (!condition) std::abort();
}

void ReadEverything(mount::MountedGame& game, const std::string& folder, int depth) {
    std::vector<mount::FolderEntry> entries;
    if (depth > 64 || game.List(folder, entries) != 0) return;
    for (const mount::FolderEntry& entry : entries) {
        const std::string path = folder.empty() ? entry.name : folder + "/" + entry.name;
        mount::EntryStat stat;
        Require(game.Stat(path, stat) == 0);
        if (entry.stat.kind == mount::EntryKind::Folder) {
            ReadEverything(game, path, depth + 1);
            continue;
        }
        mount::OpenedFile file;
        if (game.Open(path, file) != 0 || !file.readable()) continue;
        std::string buffer;
        for (std::uint64_t at = 0; at < file.size(); at += 65536) file.Bytes(at, 65536, buffer);
        Require(game.memoryUsed() <= game.memoryLimit());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool rootWritten = [] {
        const std::string root = testkit::BuildRootArchive({{1, 0, "F"}});
        fuzz::WriteGameFile("x.xarc", reinterpret_cast<const std::uint8_t*>(root.data()),
                            root.size());
        return true;
    }();
    (void)rootWritten;
    fuzz::WriteGameFile("F/F.xarc", data, size);
    for (const bool raw : {false, true}) {
        for (const bool fileMode : {true, false}) {
            if (raw && !fileMode) continue;
            fuzz::Session session(fileMode);
            session.browser.OpenGame();
            mount::MountOptions options;
            options.raw = raw;
            options.memoryLimit = kMemoryLimit;
            mount::MountedGame game(session.browser, session.notices, options,
                                    [](const std::string&) {});
            ReadEverything(game, "", 0);
        }
    }
    return 0;
}
