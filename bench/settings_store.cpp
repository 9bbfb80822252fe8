// Reading large settings stores and Wine hives, as a damaged or hand-grown file may be: a store
// of many keys, one key nested very deeply, and a hive whose game key holds many values. Prints
// milliseconds for each read (best of three; wall clock and the process's processor time, which
// a busy machine inflates less) and the process's peak memory after it.
//   settings_store [KEYS]   (default 60000; the hive gets KEYS * 10 / 3 values)
#include <sys/resource.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "platform/registry.h"
#include "platform/wine_registry.h"

namespace {

using namespace orvane;

constexpr int kRuns = 3;

std::string ManyKeys(int keys) {
    std::string text = "REGEDIT4\n";
    for (int i = 0; i < keys; ++i) {
        text += "\n[HKEY_CURRENT_USER\\Software\\Many\\Key" + std::to_string(i) + "]\n";
        text += "\"Value\"=\"" + std::to_string(i) + "\"\n";
    }
    return text;
}

std::string DeepKey(int levels) {
    std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER";
    for (int i = 0; i < levels; ++i) text += "\\a";
    return text + "]\n\"Value\"=\"deep\"\n";
}

std::string ManyValues(int values) {
    std::string text = "WINE REGISTRY Version 2\n\n[Software\\\\Brandovar\\\\Velkin] 1700000000\n";
    for (int i = 0; i < values; ++i) text += "\"V" + std::to_string(i) + "\"=\"x\"\n";
    return text + "\"Root\"=\"C:\\\\Games\\\\Orvane\"\n";
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void Time(const char* what, const std::string& text, const std::function<bool()>& read) {
    qint64 best = -1;
    double bestCpu = -1;
    bool found = true;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::clock_t start = std::clock();
        found = read() && found;
        const double cpu = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        const qint64 ms = timer.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
        bestCpu = bestCpu < 0 ? cpu : std::min(bestCpu, cpu);
    }
    std::printf("%-36s %5.2f MB %7lld ms (%7.0f ms CPU)  peak %5ld MB%s\n", what, text.size() / 1e6,
                static_cast<long long>(best), bestCpu, PeakMegabytes(),
                found ? "" : "  (value not found)");
}

}  // namespace

int main(int argc, char** argv) {
    const int keys = argc > 1 ? std::atoi(argv[1]) : 60000;
    const std::string deep = DeepKey(40000);
    Time("store, one key 40,000 levels deep", deep, [&] {
        return RegistryFile::Parse(deep).Find("HKEY_CURRENT_USER\\a", "Value") == nullptr;
    });
    const std::string many = ManyKeys(keys);
    const std::string label = "store, " + std::to_string(keys) + " keys";
    Time(label.c_str(), many, [&] {
        return RegistryFile::Parse(many).Find("HKEY_CURRENT_USER\\Software\\Many\\Key1", "Value") !=
               nullptr;
    });
    const int values = keys * 10 / 3;
    const std::string hive = ManyValues(values);
    const std::string hiveLabel = "Wine hive, " + std::to_string(values) + " values in a key";
    Time(hiveLabel.c_str(), hive, [&] {
        auto parsed = WineHive::Parse(hive, {"Software\\Brandovar\\Velkin"});
        return parsed && parsed->Find("Software\\Brandovar\\Velkin", "Root") != nullptr;
    });
    return 0;
}
