/*
 * Turns the viewer's arguments into a ViewerArguments value. That value either asks the viewer to
 * run, optionally with a game folder and script mode, or asks it to end with an exit code and a
 * message. AsksOnlyForText scans raw argv for help and version flags. ParseViewerArguments checks,
 * in this order: help, version, parse errors, stray positional arguments, then the game folder.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "gamedata/game_files.h"
#include "platform/file_match.h"

namespace orvane {

namespace {

// Builds a non-running result: exit code 0 for help or version text, 2 for a usage error.
ViewerArguments Ending(int exitCode, const QString& message) {
    ViewerArguments result;
    result.run = false;
    result.exitCode = exitCode;
    result.message = message.toStdString();
    return result;
}

}  // namespace

// Index 1 skips the program's name. Only whole arguments match, so combined short flags such as
// "-hv" are not recognised here.
bool AsksOnlyForText(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h" || argument == "--help-all" ||
            argument == "--version" || argument == "-v") {
            return true;
        }
    }
    return false;
}

ViewerArguments ParseViewerArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Looks into the data files of the game Orvane.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption game(
        "game", "Read the game from DIR for this run, wherever it is installed.", "DIR");
    const QCommandLineOption script("script", "Open the game in script mode.");
    parser.addOption(game);
    parser.addOption(script);

    // Falls back to "orvane-viewer" for an empty list and keeps only the file name, so
    // "/usr/bin/orvane-viewer" appears as "orvane-viewer" in messages.
    const QString program = QFileInfo(arguments.value(0, "orvane-viewer")).fileName();
    // Help and the version come first, also beside options that only a window system knows.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help) || parser.isSet("help-all")) return Ending(0, parser.helpText());
    if (parser.isSet(version)) {
        return Ending(0, QCoreApplication::applicationName() + " " +
                             QCoreApplication::applicationVersion() + "\n");
    }
    // Parse errors are reported only after help and version, so "--help --bogus" still prints help
    // with exit code 0.
    if (!parsed) return Ending(2, program + ": " + parser.errorText() + "\n");
    if (!parser.positionalArguments().isEmpty()) {
        return Ending(2, program + ": unexpected argument " + parser.positionalArguments()[0] +
                             "\n" + "Try '" + program + " --help'.\n");
    }

    ViewerArguments result;
    result.scriptMode = parser.isSet(script);
    if (parser.isSet(game)) {
        const QString folder = parser.value(game);
        if (!QFileInfo(folder).isDir()) {
            return Ending(2, program + ": " + folder + " is not a folder\n");
        }
        // encodeName gives the local file-system bytes, so the std::string path names the same
        // folder on disk.
        result.gameFolder = QFile::encodeName(folder).toStdString();
        if (!FileExists(result.gameFolder + "/" + kRootArchive)) {
            return Ending(2, program + ": " + folder + " holds no " + kRootArchive + "\n");
        }
    }
    return result;
}

}  // namespace orvane
