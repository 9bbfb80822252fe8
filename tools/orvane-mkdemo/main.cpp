// orvane-mkdemo DIR: writes the demo game into DIR.
#include <cstdio>
#include <cstring>
#include <exception>

#include "testkit/demo_game.h"

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: orvane-mkdemo DIR\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // An option is never taken for the folder to write into.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        orvane::testkit::WriteDemoGame(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-mkdemo: %s\n", e.what());
        return 1;
    }
    return 0;
}
