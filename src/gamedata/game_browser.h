#pragma once

#include <functional>
#include <string>
#include <utility>

#include "gamedata/game_files.h"

namespace orvane {

class BrowserHost;
class Node;
class NodeTree;
class NoticeSink;
struct Notice;

// The game tree's behaviour: opening the game, reading archives into the tree as folders are
// expanded, and putting folders back to their unread state. It works on the tree and asks the
// host (the window, or a stand-in) for the busy state and the view mode, and tells what went
// wrong on the way (a file not there, a damaged archive) to a notice sink: the window shows
// each as a box, the command-line tools print it.
class GameBrowser {
public:
    GameBrowser(NodeTree& tree, const GameLocation& location, NoticeSink& notices,
                BrowserHost& host);

    // Rebuilds the top of the tree from the root archive.
    void OpenGame();
    // Adds the extra folders found on disk beside the "Static" archive, before its XRC member.
    void AddLooseFolders(Node* xrcMember);
    // Takes a read archive folder back to its unread state.
    void ResetNode(Node* folder);

    // Whether the node is an archive folder whose content has not been read: its tag is the
    // pending-load marker, its key names an archive ("xarc") and nothing inside one ("|").
    static bool IsPendingArchiveFolder(const Node& node);
    // Reads a pending archive folder's content into the tree without expanding it. A top-level
    // folder first takes the place of the loaded one, which goes back to its unread state.
    void ReadFolder(Node* folder);
    // Reads what a node holds when that has not been read yet, as expanding it would: a
    // pending archive folder (ReadFolder), or a texture set whose textures are not listed yet.
    // The save walk calls it.
    void ReadContent(Node* node);

    // Tree events.
    void NodeExpand(Node* node);
    void NodeCollapse(Node* node);

    // Lists an archive's members under its folder node and hands its XRC member to the loader
    // of the current view mode.
    void OpenArchive(Node* folder);
    // The display name stored in an archive (its first record's name); "" when not located.
    std::string ArchiveDisplayName(const std::string& key);
    // Lists the textures of a texture-set member under its node, replacing the placeholder.
    void ListTextures(Node* textureSet);

    // While set, a folder whose archive is not there is handed to it, with the path looked for,
    // instead of a "File not Found" notice: a walk that merely passes the folder says so once,
    // at its end. nullptr brings the box back.
    using MissingArchiveSink = std::function<void(const Node& folder, const std::string& path)>;
    void SetMissingArchiveSink(MissingArchiveSink sink) { missingArchiveSink_ = std::move(sink); }

    // Whether the game has top-level folders and none of them could be located.
    bool TopFoldersAllUnavailable() const;

    bool fileMode() const { return fileMode_; }
    Node* loadedTopFolder() const { return loadedTopFolder_; }
    NodeTree& tree() { return tree_; }
    const GameLocation& location() const { return location_; }
    // Hands a notice to the sink in charge.
    void Tell(const Notice& notice);
    // For the scope of a long walk, every notice of the browser goes to another sink (which may
    // keep them to say once at the end).
    class NoticeOverride {
    public:
        NoticeOverride(GameBrowser& browser, NoticeSink& notices)
            : browser_(browser), previous_(std::exchange(browser.notices_, &notices)) {}
        ~NoticeOverride() { browser_.notices_ = previous_; }
        NoticeOverride(const NoticeOverride&) = delete;
        NoticeOverride& operator=(const NoticeOverride&) = delete;

    private:
        GameBrowser& browser_;
        NoticeSink* previous_;
    };
    BrowserHost& host() { return host_; }

    // Gives a folder node its unread state when its archive can be located: the open-folder
    // image, the pending-load marker and the placeholder child; greys it otherwise.
    void MakePendingFolder(Node* folder, bool checkFile = true);

private:
    enum class RootArchiveRead { kComplete, kBadRecord, kMissing };
    RootArchiveRead ReadRootArchive(Node* root);

    NodeTree& tree_;
    const GameLocation& location_;
    NoticeSink* notices_;
    BrowserHost& host_;
    bool fileMode_ = true;
    Node* loadedTopFolder_ = nullptr;
    MissingArchiveSink missingArchiveSink_;
};

}  // namespace orvane
