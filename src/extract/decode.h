#pragma once

#include <optional>
#include <string>

#include "base/game_error.h"
#include "base/result.h"
#include "convert/picture.h"
#include "convert/sound_wav.h"
#include "convert/xmg_decoder.h"  // ProgressFn
#include "extract/entry_files.h"  // OpenOutput
#include "gamedata/entry_data.h"  // LocatedEntry
#include "platform/notice.h"

namespace orvane {

// Decoding located entries: pictures for the window (and whatever else shows them), and the
// bytes a save writes. Plain values in and out: nothing here reads the tree, asks the user or
// shows anything, so that it runs on any thread. A failure comes back with what the converter
// that met it tells the user, under the converter's name ("CnvtTm", "CnvtXmg", "CnvtIsn").

// Why a decode gave nothing: the error, and the notice it is told with, when it is told at all.
struct DecodeFailure {
    GameError error;
    std::optional<Notice> notice;
};

struct DecodedPicture {
    Picture picture;                       // empty when there is none
    std::optional<DecodeFailure> failure;  // why not, unless the set only lacks the texture
};

// The picture of a texture (8-bit with its set's palette, the bitmap a save writes) or of an
// image (true colour), decoded in memory. A texture whose set does not start with its magic
// fails with the plain notice "invalid .tm file"; a set without a texture of the entry's name
// gives nothing and no failure; any other failure of a texture is an error notice. An image
// that cannot be decoded fails without a notice, unless refused for its size (an error notice);
// its decoding reports its progress.
DecodedPicture DecodePicture(const LocatedEntry& entry, const ProgressFn& progress = {});

// The form a save writes an entry in, from its kind and the extension of the target's name.
enum class SaveForm {
    Stored,      // the bytes as stored: a member's range, a loose file or an archive whole
    KeptText,    // the text a record keeps, with CR LF after it
    Texture,     // an 8-bit BMP, whatever the target is named (but "png")
    Image,       // a 24-bit BMP, when the target's extension is "bmp"
    TexturePng,  // an 8-bit indexed PNG with the texture's palette, when the extension is "png"
    ImagePng,    // an RGB PNG, when the target's extension is "png"
    Sound,       // a WAV file, when the target's extension is "wav"
};
SaveForm SaveFormOf(const LocatedEntry& entry, const std::string& targetExtension);

struct ConvertOptions {
    // "Play &Stereo Files": stereo sounds are converted only when it is checked.
    bool playStereoFiles = true;
    // The share of a long conversion done (stereo sounds, images), 0 to 100.
    ProgressFn progress = {};
};

struct Converted {
    bool written = false;
    std::optional<DecodeFailure> failure;  // the conversion's failure; nothing was written
};

// Writes the entry in the form to the output that open makes, committed, once there is
// something to write. A sound whose file is not found, a stereo sound while stereo files are
// off, a texture its set does not hold: nothing written and no failure. A conversion that fails
// comes back as its failure (an image's as DecodePicture gives it; a texture's or a sound's
// with its error notice, also when the output cannot be written). What fails outside a
// conversion throws, for the save to report: stored bytes that cannot be read ("Not an archive
// member" for a key inside an archive without a member tag), the output of a stored entry, a
// kept text or an image, and any output whose folder takes no more files (TargetRefusedError).
Converted WriteEntry(const LocatedEntry& entry, SaveForm form, const OpenOutput& open,
                     const ConvertOptions& options = {});

// The WAV file a sound entry converts into, its header read; nothing when the sound's file is
// not found, or the sound is stereo and playStereoFiles is off. The error of an entry that
// cannot be read or has a malformed header.
Result<std::optional<SoundWav>> SoundWavOf(const LocatedEntry& entry, bool playStereoFiles);

// Whether writing the sound's WAV takes long enough to show: stereo ADPCM, whose blocks are
// rearranged. False for anything that converts to nothing or fails before the writing.
bool IsLongConversion(const LocatedEntry& entry, bool playStereoFiles);

}  // namespace orvane
