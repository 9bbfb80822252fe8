#include "find/finder.h"

#include <algorithm>

#include "find/tree_walk.h"
#include "find/word_match.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"

namespace orvane {

namespace {

// The text a node's tag carries: what follows its first NUL, or the whole tag without one.
std::string_view TagSearchText(const Node& node, std::string& scratch) {
    if (node.tagNumber()) {
        scratch = TagText(node);
        return scratch;
    }
    std::string_view tag = node.tag();
    std::size_t nul = tag.find('\0');
    return nul == std::string_view::npos ? tag : tag.substr(nul + 1);
}

// While the walk runs, folders without their archive are collected instead of reported one box
// each (a search passes the same missing folder every time it runs).
class MissingArchivesScope {
public:
    MissingArchivesScope(GameBrowser& browser, std::vector<std::string>& paths)
        : browser_(browser) {
        browser_.SetMissingArchiveSink([&paths](const Node&, const std::string& path) {
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
        });
    }
    ~MissingArchivesScope() { browser_.SetMissingArchiveSink(nullptr); }
    MissingArchivesScope(const MissingArchivesScope&) = delete;
    MissingArchivesScope& operator=(const MissingArchivesScope&) = delete;

private:
    GameBrowser& browser_;
};

// Clears the running flag on every way out, exceptions included.
class RunningScope {
public:
    explicit RunningScope(bool& running) : running_(running) { running_ = true; }
    ~RunningScope() { running_ = false; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    bool& running_;
};

}  // namespace

FindResult Finder::FindNode(const FindOptions& options, Node* start) {
    if (running_) return {};
    RunningScope running(running_);
    stopRequested_ = false;
    lastPause_ = std::chrono::steady_clock::now();
    if (start == nullptr) start = browser_.tree().firstTopLevel();
    if (start == nullptr) return {FindEnd::NotFound, nullptr, std::nullopt, {}};
    std::vector<std::string> missing;
    FindResult result;
    {
        MissingArchivesScope quiet(browser_, missing);
        result = Walk(options, start);
    }
    result.missingArchives = std::move(missing);
    return result;
}

FindResult Finder::Walk(const FindOptions& options, Node* start) {
    const WordMatcher matcher(options.word, options.matchCase);
    TreeWalk walk(browser_);
    walk.SetTopFolderObserver(topFolderObserver_);
    if (const Node* top = TreeWalk::TopFolderOf(*start); top && topFolderObserver_) {
        topFolderObserver_(*top);
    }

    std::string scratch;
    Node* node = start;
    for (;;) {
        Node* next = walk.Next(node, options.direction);
        if (next == nullptr) {
            // Upward the walk ends on the root, which is then shown as a match would be.
            bool up = options.direction == FindDirection::Up;
            return {FindEnd::NotFound, up ? node : nullptr, std::nullopt, {}};
        }
        node = next;
        if (matcher.Find(node->text())) return {FindEnd::Match, node, std::nullopt, {}};
        if (options.searchTags) {
            std::string_view text = TagSearchText(*node, scratch);
            if (auto at = matcher.Find(text)) {
                return {
                    FindEnd::Match, node, TagMatch{std::string(text), *at, matcher.length()}, {}};
            }
        }
        if (!Pause(node) || stopRequested_) return {FindEnd::Stopped, nullptr, std::nullopt, {}};
    }
}

bool Finder::Pause(Node* node) {
    if (!pause_) return true;
    auto now = std::chrono::steady_clock::now();
    if (now - lastPause_ < pauseInterval_) return true;
    // The user may change the tree meanwhile: the walk goes on only if its node is still there.
    std::string key = node->key();
    pause_();
    lastPause_ = std::chrono::steady_clock::now();
    return browser_.tree().Find(key) == node;
}

}  // namespace orvane
