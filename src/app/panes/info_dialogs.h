#pragma once

#include <QDialog>
#include <string>

namespace orvane {

class PlatformServices;

// The texts of the two information dialogs.
namespace info {
// "Version " and three plain numbers, a line break, and the toolkit the program runs on.
QString VersionText();
// "Bink Video is installed." or "Bink Video is not installed."
QString BinkStatusText(bool installed);
// Whether a player for the game's videos is there: the store names the "Bink.Document" class,
// or the desktop has an application for the video types.
bool VideoToolsInstalled();
}  // namespace info

// The about dialog ("About"): the program, its version and where to read more. The home-page
// line opens the readme in the program folder.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(PlatformServices& services, QWidget* owner);
};

// The video-tools dialog ("Bink"): whether the player for the game's videos is installed.
class BinkDialog : public QDialog {
    Q_OBJECT
public:
    BinkDialog(bool installed, QWidget* owner);
};

}  // namespace orvane
