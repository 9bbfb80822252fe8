// The find walk over a game whose one folder is a fuzzed archive, beside a folder whose archive
// is not there: searched down from the root and up from the end, in both view modes, for a
// word the input may hold and one it cannot, in captions and texts, with and without case.
#include "find/finder.h"
#include "fuzz_game.h"
#include "testkit/archives.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    static const bool rootWritten = [] {
        const std::string root = testkit::BuildRootArchive({{1, 0, "F"}, {1, 0, "Gone"}});
        fuzz::WriteGameFile("x.xarc", reinterpret_cast<const std::uint8_t*>(root.data()),
                            root.size());
        return true;
    }();
    (void)rootWritten;
    fuzz::WriteGameFile("F/F.xarc", data, size);
    // Two bytes of the input as a word, so that a match can happen anywhere.
    const std::string word =
        size >= 2 ? std::string(reinterpret_cast<const char*>(data) + size - 2, 2) : "a";
    for (const bool fileMode : {true, false}) {
        fuzz::Session session(fileMode);
        session.browser.OpenGame();
        Finder finder(session.browser);
        for (const std::string& looked : {word, std::string("\xff\xfe no such word")}) {
            for (const bool matchCase : {false, true}) {
                FindOptions options{looked, FindDirection::Down, matchCase, true};
                // Every match is a start for the next search, as Find Again goes on.
                Node* start = nullptr;
                for (int i = 0; i < 64; ++i) {
                    const FindResult found = finder.FindNode(options, start);
                    if (found.end != FindEnd::Match) break;
                    start = found.node;
                }
                options.direction = FindDirection::Up;
                finder.FindNode(options, nullptr);
            }
        }
    }
    return 0;
}
