#pragma once

#include <string>
#include <vector>

#include "testkit/archives.h"

namespace orvane::testkit {

class GameDir;
struct GameSession;

// Sound entry headers whose channel field says mono or stereo, followed by a few samples.
std::string MonoSoundEntry();
std::string StereoSoundEntry();

// Writes a game whose one folder "A" holds the archive A\A.xarc, made of the given members and
// a resource tree "A.xrc" (listed first) with the given top-level records, then opens the game.
// Returns the archive's members in directory order, for computing member tags.
std::vector<Member> WriteFolderA(GameSession& game, std::vector<XrcRecordLayout> records,
                                 std::vector<Member> members = {});

// Folder "A" with a resource tree that uses every record type and subtype the loaders know
// (and some they do not), members they take over, loose files present and missing, and
// sub-archives present and missing. Returns the members in directory order.
std::vector<Member> WriteEveryRecordGame(GameSession& game);

// A folder as large games hold them: the archive folder\folder.xarc with the given number of
// members, each taken over by a record of its resource tree (listed first), an inline text
// after every tenth and a loose sound with its caption after every twentieth, whose files are
// written into the folder's "xarc" folder.
void WriteLargeFolder(const GameDir& dir, const std::string& folder, int members);

}  // namespace orvane::testkit
