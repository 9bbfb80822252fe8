// Save All Files over a generated game of 20 folders of 2,000 members each, beside the time to
// merely read the same member bytes and write them with plain file calls. Prints milliseconds
// for a game of raw members only and for one whose members are also converted (images to BMP,
// texture sets to BMP textures, sounds to WAV), and the ratio save-all / plain copy, which
// should stay at most 1.5 for raw members. Arguments: [folders] [members per folder].
#include "extract/save_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/node_tree.h"
#include "testkit/bench_games.h"
#include "testkit/game_session.h"

namespace {

using namespace orvane;
using namespace orvane::testkit;
using namespace std::string_literals;
namespace fs = std::filesystem;

constexpr int kRuns = 3;  // the best of these is reported

// Answers Save All Files with every entry, sub-folders included, and counts what was written.
struct BenchHost : SaveAllHost {
    explicit BenchHost(std::string folder) : folder(std::move(folder)) {}
    std::optional<std::string> AskFolder(const std::string&) override { return folder; }
    std::string folder;
    std::optional<SaveAllChoices> AskChoices() override {
        SaveAllChoices all;
        all.subfolders = true;
        return all;
    }
};

double SaveAllOnce(GameSession& game, const std::string& out, int& written) {
    fs::remove_all(out);
    fs::create_directories(out);
    game.OpenGame();
    BenchHost host(out);
    QElapsedTimer timer;
    timer.start();
    SaveAllSummary summary = SaveAllFiles(game.browser, host, &game.tree.Item("x.xarc"), {});
    double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    written = summary.written;
    return ms;
}

// Reads every member of every archive and writes it to a file of its own with plain calls.
double PlainCopyOnce(const std::string& game, const std::string& out, int folders) {
    fs::remove_all(out);
    fs::create_directories(out);
    QElapsedTimer timer;
    timer.start();
    std::vector<char> buffer;
    for (int f = 0; f < folders; ++f) {
        const std::string name = "F" + std::to_string(f);
        const std::string path = game + name + "/" + name + ".xarc";
        int fd = ::open(path.c_str(), O_RDONLY);
        std::string header(12, '\0');
        ::pread(fd, header.data(), 12, 0);
        std::int32_t count, dataOffset;
        std::memcpy(&count, header.data() + 4, 4);
        std::memcpy(&dataOffset, header.data() + 8, 4);
        std::string directory(static_cast<std::size_t>(dataOffset - 12), '\0');
        ::pread(fd, directory.data(), directory.size(), 12);
        std::size_t at = 0;
        std::int64_t offset = dataOffset;
        for (std::int32_t i = 0; i < count; ++i) {
            std::string member(directory.c_str() + at);
            std::int32_t size;
            std::memcpy(&size, directory.data() + at + member.size() + 1, 4);
            at += member.size() + 9;
            buffer.resize(static_cast<std::size_t>(size));
            ::pread(fd, buffer.data(), buffer.size(), offset);
            offset += size;
            std::FILE* file = std::fopen((out + member).c_str(), "wb");
            std::fwrite(buffer.data(), 1, buffer.size(), file);
            std::fclose(file);
        }
        ::close(fd);
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void Measure(const char* label, BenchKinds kinds, int folders, int members) {
    GameSession game;
    WriteBenchGame(game.dir.path(), folders, members, kinds);
    const std::string out = game.dir.path() + "out/";
    double bestSave = 1e300, bestPlain = 1e300;
    int written = 0;
    for (int run = 0; run < kRuns; ++run) {
        bestSave = std::min(bestSave, SaveAllOnce(game, out, written));
        bestPlain = std::min(bestPlain, PlainCopyOnce(game.dir.path(), out, folders));
    }
    std::printf("%-18s save-all %8.1f ms (%d files)   plain copy %8.1f ms   ratio %.2f\n", label,
                bestSave, written, bestPlain, bestSave / bestPlain);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int folders = argc > 1 ? std::atoi(argv[1]) : 20;
    const int members = argc > 2 ? std::atoi(argv[2]) : 2000;
    std::printf("Save All Files of %d folders x %d members, best of %d runs\n", folders, members,
                kRuns);
    Measure("raw members", BenchKinds::RawOnly, folders, members);
    Measure("with conversions", BenchKinds::WithConversions, folders, members);
    return 0;
}
