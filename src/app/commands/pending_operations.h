#pragma once

#include <string>

#include "app/commands/file_commands.h"

namespace orvane {

class GameBrowser;
class Node;
class PlatformServices;

// Saving and finding, as the commands and drag-out call them. STAND-INS until the extraction
// operations (SaveFile, SaveAllFiles and their dialogs) and the find dialog are in: saving
// writes an entry's raw bytes, Save All and Find say that they are not available yet. Replace
// each with the real call.
namespace pending {

// Writes the entry behind node at path; false when nothing was written (reported).
bool SaveEntry(GameBrowser& browser, const Node& node, std::string& path, bool playStereoFiles);

// Saves every entry below node after asking for the choices, which it reads and updates.
void SaveAllEntries(GameBrowser& browser, Node* node, std::string& saveAllChoices,
                    bool playStereoFiles);

// The File menu's find commands.
class FindStandIn : public FindCommands {
public:
    explicit FindStandIn(PlatformServices& services) : services_(services) {}
    void ShowFind() override;
    void FindAgain() override { ShowFind(); }

private:
    PlatformServices& services_;
};

}  // namespace pending
}  // namespace orvane
