#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/byte_range.h"
#include "extract/decode.h"

namespace orvane {
class Node;
struct GameLocation;
}  // namespace orvane

namespace orvane::mount {

class MappedFiles;
class GameFile;

// What a node of the tree becomes in the mounted folder.
enum class NodeShape {
    LeftOut,  // a placeholder, a grey entry, a folder without its archive
    Folder,   // an archive folder, a texture set (unless raw), any node with children
    File,
};

// Where a file's bytes come from.
enum class FileForm {
    Member,     // an archive member's stored bytes
    WholeFile,  // a loose game file, whole
    Text,       // a text the tree keeps, with CR LF after it (in raw mode as it is kept)
    Converted,  // what saving writes: a texture or an image as BMP, a sound as WAV
};

struct EntryFile {
    FileForm form = FileForm::Member;
    std::string source;      // the game file that holds the entry (local path)
    std::uint64_t size = 0;  // from the entry's header; 1 when the header cannot be read
    // Converted files: the form they are converted into (Texture, Image or Sound), the tag
    // that locates the bytes converted (a texture's is its texture set's), and the entry's key
    // and caption (a texture's name in its set).
    SaveForm conversion = SaveForm::Stored;
    std::string tag;
    std::string key;
    std::string name;
};

NodeShape ShapeOf(const GameLocation& location, const Node& node, bool raw);

// The name of a folder node: its caption as a safe file name.
std::string FolderNameOf(const Node& node);
// The name of a file node: the name "&Save As..." proposes. In raw mode a picture or a sound,
// whose caption names the converted form, gets the extension it is stored under.
std::string FileNameOf(const Node& node, bool raw);

// What the file of a node named name holds, as saving it under that name writes it (raw: the
// entry's stored bytes); source is the game file that holds the node, as LocateGameFile finds
// it. Nothing when that was not found or the node holds no bytes of its own. Reads headers for
// the size; never converts.
std::optional<EntryFile> DescribeFile(std::string source, MappedFiles& files, const Node& node,
                                      const std::string& name, bool raw);

// The bytes of a file of the Text form.
std::string TextBytes(const Node& node, bool raw);

// Where the bytes a Member or Converted file is made of lie in its game file, of which size
// bytes are there now: offset and length. A member tag gives them; without one, the whole file.
struct EntrySpan {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};
EntrySpan SpanOf(const std::string& tag, std::uint64_t fileSize);

// The Converted file's bytes, as saving its node writes them, made from entry (the bytes SpanOf
// locates, read into memory). Needs nothing of the tree, so that it runs beside other calls.
// Throws with the reason when the entry cannot be converted.
std::string ConvertEntry(const EntryFile& file, const ByteRange& entry);

}  // namespace orvane::mount
