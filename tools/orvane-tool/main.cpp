// orvane-tool: the viewer's core on the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"

namespace {

// The same text serves both --help, which goes to stdout, and usage errors, which go to stderr.
void PrintUsage(std::FILE* out) {
    std::fprintf(
        out,
        "usage: orvane-tool tree [--script] [--game DIR] [KEY ...]\n"
        "  tree     print the game tree after expanding each KEY in turn\n"
        "usage: orvane-tool convert [--game DIR] [--no-stereo] [--format bmp|png] NODEKEY OUT\n"
        "  convert  write a texture or image entry as BMP (or PNG), a sound entry as WAV\n"
        "usage: orvane-tool find [--script] [--game DIR] [--open KEY]... [--select KEY]\n"
        "                        [--up] [--case] [--no-tags] WORD\n"
        "  find     search the game for WORD as the find dialog does, then print the\n"
        "           node found and the tree\n"
        "usage: orvane-tool save [--script] [--game DIR] [--no-stereo] [--format bmp|png]\n"
        "                        [--open KEY]... NODEKEY TARGET\n"
        "  save     save one entry as \"Save As\" does (BMP, PNG or WAV by TARGET's\n"
        "           extension; --format png: a picture's TARGET ends in .png)\n"
        "usage: orvane-tool save-all [--script] [--game DIR] [--no-stereo] [--format bmp|png]\n"
        "                            [--open KEY]... [--types pictures,audio,text]\n"
        "                            [--subfolders] NODEKEY OUTDIR\n"
        "  save-all save every entry below a folder node into OUTDIR, under its caption\n"
        "           (--format png: pictures as .png in place of .bmp)\n"
        "usage: orvane-tool where [--game DIR] [-v]\n"
        "  where    say where the viewer finds the game and where that came from\n"
        "usage: orvane-tool --version | --help\n");
}

// Prints usage to stderr and returns status 2, the same status the commands use for bad arguments.
int Usage() {
    PrintUsage(stderr);
    return 2;
}

}  // namespace

// The first argument picks the command, and each command parses the remaining arguments itself and
// returns the exit status.
int main(int argc, char** argv) {
    // With no command at all, usage is printed and the status is 2.
    if (argc < 2) return Usage();
    std::string command = argv[1];
    // The program name and the command itself are dropped, so each command sees only its own
    // arguments.
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "tree") return orvane::tool::TreeCommand(args);
    if (command == "convert") return orvane::tool::ConvertCommand(args);
    if (command == "find") return orvane::tool::FindCommand(args);
    if (command == "save") return orvane::tool::SaveCommand(args);
    if (command == "save-all") return orvane::tool::SaveAllCommand(args);
    if (command == "where") return orvane::tool::WhereCommand(args);
    // Help is recognised only in the command position; "orvane-tool tree --help" passes "--help"
    // to TreeCommand as a key to expand, which then fails as an unknown key.
    if (command == "--help" || command == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("orvane-tool %s\n", ORVANE_VERSION);
        return 0;
    }
    // Any unknown command word prints usage to stderr and returns 2.
    return Usage();
}
