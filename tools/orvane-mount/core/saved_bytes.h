#pragma once

#include <optional>
#include <string>

namespace orvane {
class GameBrowser;
class Node;
}  // namespace orvane

namespace orvane::mount {

// The bytes that "&Save As..." writes for the node under the file name name: the one place
// where the mount has an entry saved. The file is written in scratchFolder (ending in "/"),
// read back and removed. Nothing when saving failed or wrote nothing; saving has then told the
// browser's platform services why. Throws when the scratch file cannot be read back.
std::optional<std::string> SavedBytes(GameBrowser& browser, const Node& node,
                                      const std::string& name, const std::string& scratchFolder);

}  // namespace orvane::mount
