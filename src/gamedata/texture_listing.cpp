// Listing the textures of a texture-set member as children of its node.
#include "base/game_error.h"
#include "base/member_tag.h"
#include "convert/tm_texture.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"
#include "platform/notice.h"

namespace orvane {

// The name under which the listing reports what went wrong.
constexpr const char* kReportName = "OpenTm";

void GameBrowser::ListTextures(Node* textureSet) {
    NodeTree::Batch batch(tree_, textureSet);
    if (Node* placeholder = textureSet->child()) tree_.Remove(placeholder->key());
    try {
        std::string path = LocateGameFile(location_, textureSet->key()).value();
        ByteRange entry = EntryRange(path, textureSet->tag());
        if (!HasTmMagic(entry)) {
            Tell({"invalid .tm file", kReportName});
            return;
        }
        // A name that occurs twice fails the add (keys are unique); the textures listed before
        // it stay.
        WalkTm(entry, [&](const TmTextureRef& texture) {
            std::string name(texture.name);
            tree_.Add(textureSet, Relation::Child, textureSet->key() + "|" + name, name,
                      images::kPicture);
            return true;
        });
    } catch (...) {
        Tell(ErrorNotice(kReportName));
    }
}

}  // namespace orvane
