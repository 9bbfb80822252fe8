// The memory orvane-mount takes while 20 large pictures are read through it once each, one
// after another, with --memory 64: prints the mount's peak resident size (VmHWM), which should
// stay within the limit plus a fixed margin of 64 MiB, and how many pictures were read whole.
// Arguments: [pictures] [side in pixels] [memory MiB].
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "testkit/archives.h"
#include "testkit/game_dir.h"
#include "testkit/xmg_writer.h"

namespace {

using namespace orvane::testkit;

// A picture of side x side pixels whose rows differ, so that it does not pack to nothing.
std::string LargePicture(int side, int seed) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 3 + x) & 255, (x ^ y) & 255));
        }
    }
    return EncodeXmg(image, {0, 0, 0}, XmgQuality::Lossy);
}

std::string StatusField(int pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return line.substr(field.size() + 1);
    }
    return "?";
}

bool IsMountPoint(const std::string& path) {
    return QProcess::execute("mountpoint", {"-q", QString::fromStdString(path)}) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pictures = argc > 1 ? std::atoi(argv[1]) : 20;
    const int side = argc > 2 ? std::atoi(argv[2]) : 2000;
    const std::string memory = argc > 3 ? argv[3] : "64";

    GameDir game;
    std::vector<XrcRecordLayout> records;
    std::vector<Member> members;
    for (int i = 0; i < pictures; ++i) {
        const std::string member = "p" + std::to_string(i) + ".xmg";
        records.push_back(Record(13, 2, "P" + std::to_string(i), xrcdata::Counted(member)));
        members.push_back({member, LargePicture(side, i)});
    }
    members.insert(members.begin(), {"Big.xrc", BuildXrc(Record(1, 0, "Big", "", records))});
    game.Write("x.xarc", BuildRootArchive({{1, 0, "Big"}}));
    game.Write("Big/Big.xarc", BuildXarc(members));
    const std::string point = game.MakeDir("mnt");

    QProcess mount;
    mount.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mount.start(ORVANE_MOUNT, {"-f", "--memory", QString::fromStdString(memory), "--game",
                               QString::fromStdString(game.path()), QString::fromStdString(point)});
    for (int i = 0; i < 2000 && !IsMountPoint(point); ++i) QThread::msleep(10);
    const int pid = static_cast<int>(mount.processId());

    int whole = 0;
    const std::uint64_t bmpBytes = 54 + static_cast<std::uint64_t>((side * 3 + 3) / 4 * 4) * side;
    for (int i = 0; i < pictures; ++i) {
        const std::string path = point + "/Big/p" + std::to_string(i) + ".bmp";
        std::ifstream in(path, std::ios::binary);
        std::uint64_t bytes = 0;
        char buffer[1 << 16];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes += in.gcount();
        whole += bytes == bmpBytes;
    }
    std::printf(
        "%d pictures of %dx%d (%.1f MiB as BMP each), --memory %s: %d read whole; "
        "mount peak RSS %s, now %s\n",
        pictures, side, side, bmpBytes / 1048576.0, memory.c_str(), whole,
        StatusField(pid, "VmHWM").c_str(), StatusField(pid, "VmRSS").c_str());
    QProcess::execute("fusermount3", {"-u", QString::fromStdString(point)});
    mount.waitForFinished(20000);
    return 0;
}
