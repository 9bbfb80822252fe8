#pragma once

#include <string_view>

namespace orvane {

class Node;

// What a node of the tree stands for. Every part of the program that treats entries
// differently by what they are asks KindOf, so that a node is never one thing to the viewer
// and another to a save.
enum class EntryKind {
    Folder,      // a folder of loose files, or a node that only groups others
    Archive,     // an archive's folder: its key names an archive and nothing inside it
    TextureSet,  // a member holding textures
    Texture,     // one texture listed under its set
    Image,       // a picture member
    Sound,       // a sound member or loose sound file
    Video,       // a loose video file
    Text,        // a text: a record's text kept in the tag, or a text member's bytes
    Record,      // a resource-tree record that nothing else took over
    Other,       // anything else: data members, loose files, placeholders
};

// The kind of the entry behind a node, read from its key (the extension of the entry it
// names), its parent (a texture's set) and its image (a record's icon).
EntryKind KindOf(const Node& node);

// The kind's stable lower-case name ("textureset", "sound", ...), for listings and scripts.
std::string_view KindName(EntryKind kind);

}  // namespace orvane
