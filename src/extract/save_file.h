#pragma once

#include <optional>
#include <string>
#include <vector>

#include "convert/xmg_decoder.h"  // ProgressFn
#include "platform/notice.h"

namespace orvane {

class GameBrowser;
class Node;
class SourceCache;

struct SaveOptions {
    // "Play &Stereo Files": stereo sounds are converted only when it is checked.
    bool playStereoFiles = true;
    // A walk's cache of the archive it saves from; each save maps the file itself without one.
    SourceCache* sources = nullptr;
    // Hears the share of a long conversion done after the progress bar has it (the window may
    // repaint meanwhile).
    ProgressFn progress = {};
    // Save All: pictures are written as PNG files, named as PngSaveName gives.
    bool picturesAsPng = false;
};

// What saving one entry came to.
enum class SaveOutcome {
    Written,         // the file was written
    NothingWritten,  // a converter had nothing to write, and its notice (if any) says why
    Failed,          // an error, told by a notice under "SaveFile"
    TargetRefused,   // as Failed, and the target's folder takes no more files (full, read-only)
};

// The outcome, and what the user is to be told of the save, in order: a converter's notice
// ("CnvtTm", "CnvtXmg", "CnvtIsn"), then the save's own error ("Error: SaveFile").
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Written;
    std::vector<Notice> notices;
};

// Writes the entry behind node to target, a local path, replacing any file there. The kind of
// entry and the target's extension decide the form:
// - a texture (a child of a texture set) always becomes an 8-bit BMP;
// - a text record: its text and CR LF; a text member: its bytes;
// - an archive folder: a copy of the archive, with ".xarc" appended to the target (which the
//   caller sees) when its extension is not "xarc";
// - a texture or an XMG image becomes a PNG when the target ends in "png" (a texture 8-bit
//   indexed with its palette, an image RGB);
// - an XMG image becomes a BMP when the target ends in "bmp";
// - a sound becomes a WAV when the target ends in "wav" (a stereo one in the busy state);
// - anything else: the member's bytes, or the whole loose file.
// A file that fails to write is not left half-written under the target's name.
SaveResult SaveFile(GameBrowser& browser, const Node& node, std::string& target,
                    const SaveOptions& options);

// The bytes SaveFile writes for the node at a target named name, kept in memory rather than
// written: nothing when SaveFile would write nothing, with the same notices.
struct SavedBytes {
    std::optional<std::string> bytes;
    std::vector<Notice> notices;
};
SavedBytes SaveFileBytes(GameBrowser& browser, const Node& node, const std::string& name,
                         const SaveOptions& options);

// The proposed name of "&Save As...": the caption as a safe file name, with ".xarc" appended
// for an archive folder (not for a member so named, which is saved as its bytes). A caption
// without an extension gets the one of what the entry is saved as by default (".wav" for a
// sound, ".bmp" for a picture, ".txt" for a text), so that the proposed save is the converted
// file.
std::string ProposedSaveName(const Node& node);

// The name a picture is saved under as a PNG in place of a BMP: a texture's with ".png" in
// place of ".bmp" (any case), or ".png" appended to another name; an image's with ".png" in
// place of ".bmp" (an image otherwise named is saved as its bytes, as before). Any other entry's
// name is given back as it is.
std::string PngSaveName(const Node& node, const std::string& name);

}  // namespace orvane
