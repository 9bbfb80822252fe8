#pragma once

#include <string>

#include "convert/picture.h"
#include "extract/entry_files.h"

namespace orvane {

class GameBrowser;
class Node;
class SourceCache;

// The scratch files that display conversions overwrite.
std::string TextureScratchPath();
std::string SoundScratchPath();

// Converts a texture node (a child of a texture-set node) into an 8-bit BMP file at
// outputPath; an empty outputPath becomes the scratch file "TmOut.bmp" once a texture is
// found, and the caller sees it. Returns the written path, or "" when nothing was written: the
// set's magic is wrong (an "invalid .tm file" box), no texture has the node's text as its name
// (silently), or an error, reported under "CnvtTm".
std::string CnvtTm(GameBrowser& browser, const Node& texture, std::string& outputPath);
// CnvtTm writing to the output that open makes, the game file read through sources when there
// is a cache; whether it wrote.
bool ConvertTexture(GameBrowser& browser, const Node& texture, const OpenOutput& open,
                    SourceCache* sources = nullptr);

// Decodes an XMG image node, moving the progress bar. Never reports: an image that cannot be
// read comes back empty.
Picture CnvtXmg(GameBrowser& browser, const Node& image, SourceCache* sources = nullptr);
// The same, with why an image that cannot be read came back empty: the error's description
// and number ("" for a picture).
struct DecodedImage {
    Picture picture;
    std::string failure;
};
DecodedImage DecodeImage(GameBrowser& browser, const Node& image, SourceCache* sources = nullptr);

// Converts a sound node into a WAV file at outputPath; an empty outputPath becomes the scratch
// file "IssOut.wav" and the caller sees it. Returns the written path, or "" when nothing was
// written: the file is not found or the sound is stereo and playStereoFiles ("Play &Stereo
// Files") is off (both silently), or an error, reported under "CnvtIsn". Stereo ADPCM runs in
// the busy state with progress.
std::string CnvtIsn(GameBrowser& browser, const Node& sound, std::string& outputPath,
                    bool playStereoFiles);
// CnvtIsn writing to the output that open makes, the game file read through sources when there
// is a cache; whether it wrote.
bool ConvertSound(GameBrowser& browser, const Node& sound, bool playStereoFiles,
                  const OpenOutput& open, SourceCache* sources = nullptr);

}  // namespace orvane
