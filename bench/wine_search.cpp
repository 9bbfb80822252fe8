// The Wine prefix search on a machine with many prefixes that do not hold the game, as a
// Steam user with many Proton games has: P prefixes, each with a system.reg of about 6 MB and a
// user.reg of about 1 MB in Wine's format. Prints milliseconds for the whole search (best of
// five, files in the page cache) and the rate in MB/s.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/wine_install.h"
#include "platform/wine_prefixes.h"
#include "testkit/game_dir.h"
#include "testkit/wine_prefix.h"

namespace {

using namespace orvane;

constexpr int kRuns = 5;

// Keys and values as a Wine prefix holds them: class registrations, each with a few values.
std::string HiveBody(int keys) {
    std::string body;
    for (int i = 0; i < keys; ++i) {
        body += "[Software\\\\Classes\\\\CLSID\\\\{0000" + std::to_string(100000 + i) +
                "-0000-0000-C000-000000000046}\\\\InprocServer32] 1700000000\n"
                "#time=1d9a0c2e4f6b8d0\n"
                "@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n"
                "\"ThreadingModel\"=\"Both\"\n"
                "\"Data\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,\\\n"
                "  14,15,16,17,18,19,1a,1b,1c,1d,1e,1f\n\n";
    }
    return body;
}

}  // namespace

int main() {
    testkit::GameDir dir;
    const std::string system = testkit::WineHiveText(HiveBody(24000));
    const std::string user = testkit::WineHiveText(HiveBody(4000));
    std::printf("system.reg %.1f MB, user.reg %.1f MB\n", system.size() / 1e6, user.size() / 1e6);
    std::vector<WinePrefix> all;
    for (int p = 0; p < 40; ++p) {
        const std::string path = dir.path() + "pfx" + std::to_string(p);
        testkit::MakeWinePrefix(path);
        testkit::WriteFile(path + "/system.reg", system);
        testkit::WriteFile(path + "/user.reg", user);
        all.push_back({path, "Steam"});
    }
    for (int prefixes : {1, 10, 40}) {
        const std::vector<WinePrefix> list(all.begin(), all.begin() + prefixes);
        const WineInstallQuery query{"Software\\Brandovar\\Velkin", "Root", "x.xarc"};
        qint64 best = -1;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            if (FindWineInstall(list, query)) std::puts("unexpectedly found");
            const qint64 ms = timer.elapsed();
            best = best < 0 ? ms : std::min(best, ms);
        }
        const double megabytes = prefixes * (system.size() + user.size()) / 1e6;
        std::printf("%3d prefixes: %6lld ms (%.0f MB/s)\n", prefixes, static_cast<long long>(best),
                    megabytes / std::max<qint64>(best, 1) * 1000);
    }
    return 0;
}
