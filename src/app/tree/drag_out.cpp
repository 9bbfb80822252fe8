/*
 * Writes a dragged tree entry into the scratch folder through SaveFile, repainting while it
 * converts, and wraps the written path as a local file URL for the drag.
 */
#include "app/tree/drag_out.h"

#include <QMimeData>
#include <QUrl>

#include "app/shown_notices.h"
#include "extract/safe_file_name.h"
#include "extract/save_file.h"
#include "gamedata/node.h"
#include "platform/paths.h"

namespace orvane {

std::optional<std::string> WriteDragFile(GameBrowser& browser, PlatformServices& services,
                                         const Node& node, bool playStereoFiles) {
    if (node.text() == "xarc" || node.grey() || node.key().find("xrc") != std::string::npos) {
        return std::nullopt;
    }
    std::string path = ScratchFolder() + SafeFileName(node.text());
    const SaveResult saved =
        SaveFile(browser, node, path,
                 {.playStereoFiles = playStereoFiles, .progress = RepaintingProgress(services)});
    // The save's notices are shown whatever its outcome.
    NoticeBoxes(services).TellAll(saved.notices);
    // Any outcome but Written yields no path, so no drag starts.
    if (saved.outcome != SaveOutcome::Written) return std::nullopt;
    return path;
}

QMimeData* DragData(const std::string& path) {
    // QDrag::setMimeData takes ownership of this object.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    return data;
}

}  // namespace orvane
