/*
 * Turns a tree node into a file that can be dragged out of the window. WriteDragFile saves the
 * entry into the scratch folder under a name made from the node's caption, and DragData wraps that
 * path as a local file URL for the drop.
 */
#include "app/drag_out.h"

#include <QMimeData>
#include <QUrl>

#include "app/commands/pending_operations.h"
#include "base/text_codec.h"
#include "gamedata/global.h"
#include "gamedata/node.h"
#include "platform/paths.h"

namespace orvane {

std::optional<std::string> WriteDragFile(GameBrowser& browser, const Node& node,
                                         bool playStereoFiles) {
    // The "xarc" folder entry, grey entries and any key containing "xrc" produce no file, so such
    // a drag carries nothing.
    if (node.text() == "xarc" || node.grey() || node.key().find("xrc") != std::string::npos) {
        return std::nullopt;
    }
    std::string name = ToLocalPath(SafeFileName(node.text()));
    // The file must land inside the scratch folder.
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    std::string path = ScratchFolder() + name;
    // A failed save has already been reported by SaveEntry; the drag just gets no path.
    if (!pending::SaveEntry(browser, node, path, playStereoFiles)) return std::nullopt;
    return path;
}

QMimeData* DragData(const std::string& path) {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    return data;
}

}  // namespace orvane
