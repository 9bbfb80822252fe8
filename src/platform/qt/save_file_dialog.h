#pragma once

#include <QStringList>
#include <vector>

#include "platform/platform_services.h"

class QWidget;

namespace orvane {

// Error codes of the save-file dialog, as the error box shows them.
inline constexpr int kInvalidFileNameCode = 0x3002;  // the proposed name cannot be a file name
inline constexpr int kPathTooLongCode = 0x3003;      // the chosen path is longer than a path can be

// The type list as the file dialog takes it: "All Files (*.*)" with "*.*" becomes
// "All Files (*)", since "*.*" would hide the files without an extension here.
QStringList QtNameFilters(const std::vector<FileFilter>& filters);

// Runs the desktop's save-file dialog (Qt's own where the desktop has none), modal over owner.
SaveFileAnswer RunSaveFileDialog(QWidget* owner, const SaveFileRequest& request);

}  // namespace orvane
