// Writes the seed inputs of every fuzz target, made by the test kit:
//   fuzz-seeds DIR   gives DIR/<target>/seed-<n>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "testkit/fuzz_seeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds DIR\n");
        return 2;
    }
    for (const auto& [target, seeds] : orvane::testkit::FuzzSeeds()) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / target;
        std::filesystem::create_directories(folder);
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            std::ofstream out(folder / ("seed-" + std::to_string(i + 1)), std::ios::binary);
            out << seeds[i];
        }
    }
    return 0;
}
