#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "find/find_options.h"

namespace orvane {

class GameBrowser;
class Node;

// What a search that passed the end of the tree says.
inline constexpr const char* kNotFound = "Not found";

enum class FindEnd {
    Match,     // a node's caption or tag text holds the word
    NotFound,  // the walk passed the end of the tree (the window says "Not found")
    Stopped,   // a stop was requested, or the node the walk stood on went away
};

// A match in the text a node's tag carries: that text, and where the word lies in it.
struct TagMatch {
    std::string text;
    std::size_t start = 0;
    std::size_t length = 0;
};

struct FindResult {
    FindEnd end = FindEnd::Stopped;
    // The matching node; after an upward search that found nothing, the root.
    Node* node = nullptr;
    std::optional<TagMatch> tagMatch;
    // Folders the walk passed whose archive was not there: the paths looked for, each once.
    std::vector<std::string> missingArchives;
};

// The search for a word across the whole game. It walks the tree node by node from a start
// node, reading archives as it enters them under the one-loaded-top-level-folder rule, and
// tests each node's caption and, on request, its tag text. Between nodes it pauses, at most
// every few milliseconds, for whoever runs it (the window lets its pending events run there),
// and ends at once when asked to stop.
class Finder {
public:
    explicit Finder(GameBrowser& browser) : browser_(browser) {}

    // Searches from start (the root when null), which is not tested itself. A call made while
    // a search runs returns Stopped at once.
    FindResult FindNode(const FindOptions& options, Node* start);

    // Asks the running search to end after the node it is testing. Each search starts with
    // the request cleared.
    void RequestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }
    bool running() const { return running_; }

    // What runs between nodes while a search goes on, and how often (zero: after every node).
    // The tree may change meanwhile: the walk goes on only if its node is still there.
    void SetPause(std::function<void()> pause) { pause_ = std::move(pause); }
    void SetPauseInterval(std::chrono::milliseconds interval) { pauseInterval_ = interval; }
    // Told of each top-level folder as the search steps onto it (and of the start's own).
    void SetTopFolderObserver(std::function<void(const Node&)> observer) {
        topFolderObserver_ = std::move(observer);
    }

private:
    FindResult Walk(const FindOptions& options, Node* start);
    // Pauses when a pause is due; false when the node went away meanwhile.
    bool Pause(Node* node);

    GameBrowser& browser_;
    std::function<void(const Node&)> topFolderObserver_;
    std::function<void()> pause_;
    std::chrono::milliseconds pauseInterval_{8};
    std::chrono::steady_clock::time_point lastPause_;
    bool stopRequested_ = false;
    bool running_ = false;
};

}  // namespace orvane
