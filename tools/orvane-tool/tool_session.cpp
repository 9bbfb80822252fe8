/*
 * Builds a session whose browser works on the session's own tree, notices and host, then opens the
 * game and expands the given keys in order, stopping at the first unknown key.
 */
#include "tool_session.h"

namespace orvane::tool {

// The browser is built last because it is handed the tree, notices and host, and the members are
// declared in that order; the host's fileMode is the inverse of --script.
ToolSession::ToolSession(const GameOptions& options)
    : host(/*fileMode=*/!options.scriptMode), browser(tree, options.location, notices, host) {}

bool ToolSession::Open(const std::vector<std::string>& keys) {
    browser.OpenGame();
    for (const std::string& key : keys) {
        Node* node = tree.Find(key);
        if (node == nullptr) {
            NoSuchNode(key);
            return false;
        }
        ExpandAsUser(browser, node);
    }
    return true;
}

}  // namespace orvane::tool
