#pragma once

namespace orvane {

class GameBrowser;
class Node;

// Script mode: the archive's whole resource tree becomes nodes under its folder, taking over the
// members that records name.
void LoadScriptModeTree(GameBrowser& browser, Node* xrcMember);
// File mode: the member list stays; texts, loose files and sub-archives are added, and member
// sounds take their records' names.
int LoadFileModeRecords(GameBrowser& browser, Node* xrcMember);

}  // namespace orvane
