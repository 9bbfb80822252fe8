/*
 * Copies single entries out of the game for the commands and for drag-out. SaveEntry reads the
 * entry's byte range from its game file, writes it whole to the given path, and turns any failure
 * into a report and a false result.
 */
#include "app/commands/pending_operations.h"

#include "base/game_error.h"
#include "extract/entry_files.h"
#include "gamedata/game_browser.h"
#include "gamedata/global.h"
#include "gamedata/node.h"
#include "platform/platform_services.h"

namespace orvane::pending {

bool SaveEntry(GameBrowser& browser, const Node& node, std::string& path, bool) {
    try {
        std::string file = LocateGameFile(browser.location(), node.key());
        // An entry whose game file cannot be located becomes a FileNotFoundError, so it gets the
        // same report as a read or write failure.
        if (file.empty()) throw FileNotFoundError();
        ByteRange entry = EntryRange(file, node.tag());
        WriteOutputFile(path, entry.Bytes(0, entry.size()));
        return true;
    } catch (...) {
        // Exceptions of every type end here: they are reported under "SaveFile", and the caller
        // only sees false.
        ReportError(browser.services(), "SaveFile");
        return false;
    }
}

void SaveAllEntries(GameBrowser& browser, Node*, std::string&, bool) {
    browser.services().ShowMessage({"Saving whole folders is not available yet.", "",
                                    MessageIcon::Information, MessageButtons::Ok});
}

void FindStandIn::ShowFind() {
    services_.ShowMessage(
        {"Find is not available yet.", "", MessageIcon::Information, MessageButtons::Ok});
}

}  // namespace orvane::pending
