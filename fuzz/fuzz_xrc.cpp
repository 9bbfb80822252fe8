// A resource tree read by both loaders: the input is the tree member of an archive that also
// lists members for its records to take over.
#include "fuzz_game.h"
#include "gamedata/node_names.h"
#include "testkit/fuzz_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    static const std::vector<testkit::Member> kMembers = testkit::FuzzXrcMembers();
    std::vector<testkit::Member> members = kMembers;
    members.insert(members.begin(),
                   {"F.xrc", std::string(reinterpret_cast<const char*>(data), size)});
    const std::string archive = testkit::BuildXarc(members);
    fuzz::WriteGameFile("F/F.xarc", reinterpret_cast<const std::uint8_t*>(archive.data()),
                        archive.size());
    for (bool fileMode : {true, false}) {
        fuzz::Session session(fileMode);
        Node* folder = session.tree.Add(nullptr, Relation::Child, "F\\F.xarc", "F", "CFolder");
        session.browser.MakePendingFolder(folder);
        session.browser.NodeExpand(folder);
    }
    return 0;
}
