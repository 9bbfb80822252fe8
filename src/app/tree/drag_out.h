#pragma once

#include <optional>
#include <string>

class QMimeData;

namespace orvane {

class GameBrowser;
class Node;
class PlatformServices;

// Drag-out of a tree node: the entry is written into the scratch folder under its caption made
// safe, and the desktop is offered that one file to move. Nothing is written for the "xarc"
// folder entry, an unavailable entry, or a resource tree and anything read from one (a key
// holding "xrc"). The written path, or nothing; what the save has to say is shown.
std::optional<std::string> WriteDragFile(GameBrowser& browser, PlatformServices& services,
                                         const Node& node, bool playStereoFiles);

// The drag's data: the file as a file list (text/uri-list).
QMimeData* DragData(const std::string& path);

}  // namespace orvane
