// orvane-mkdemo DIR: writes the demo game into DIR.
#include <cstdio>
#include <exception>

#include "testkit/demo_game.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane-mkdemo DIR\n");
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
