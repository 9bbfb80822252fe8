// An archive with its resource tree, opened in both view modes.
#include "fuzz_game.h"
#include "gamedata/node_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    fuzz::WriteGameFile("F/F.xarc", data, size);
    for (bool fileMode : {true, false}) {
        fuzz::Session session(fileMode);
        Node* folder = session.tree.Add(nullptr, Relation::Child, "F\\F.xarc", "F", "CFolder");
        session.browser.MakePendingFolder(folder);
        session.browser.NodeExpand(folder);
    }
    return 0;
}
