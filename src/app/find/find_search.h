#pragma once

#include <functional>
#include <vector>

#include "find/finder.h"

namespace orvane {

class ContentPanes;
class GameBrowser;
class PlatformServices;
class Node;
class SoundPlayer;
class StatusArea;

// The window's side of a search: it clears the panes before the walk, keeps the status bar
// saying which top-level folder is being searched, and shows what was found: the node
// selected, and for a match in a tag's text that text above the player with the word
// selected. Anything that would rebuild or unload the tree while a search runs waits for the
// search to end (RunAfterSearch).
class FindSearch {
public:
    struct Tree {
        std::function<Node*()> selected;        // the tree's selected node, or null
        std::function<void(Node*)> selectNode;  // select, show its branch, scroll to it
    };

    // Between nodes the search lets the window's pending events run, through services, which
    // also show "Not found" when the walk passed the end of the tree.
    FindSearch(GameBrowser& browser, ContentPanes& panes, StatusArea& status, SoundPlayer& player,
               Tree tree, PlatformServices& services);

    // Searches from the selected node (the root when none is selected).
    void FindNode(const FindOptions& options);
    bool running() const { return finder_.running(); }
    void Stop() { finder_.RequestStop(); }
    // Runs the action now; while a search runs, stops it and runs the action once the search
    // has ended, so that the walk never stands on nodes that went away.
    void RunAfterSearch(std::function<void()> action);

    Finder& finder() { return finder_; }

private:
    void ShowFolder(const Node& folder);
    void ShowResult(const FindResult& result);
    void ShowMissingArchives(const FindResult& result);
    void RunDeferred();

    PlatformServices& services_;
    ContentPanes& panes_;
    StatusArea& status_;
    SoundPlayer& player_;
    Tree tree_;
    Finder finder_;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace orvane
