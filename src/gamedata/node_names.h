#pragma once

#include <cstdint>
#include <string>

#include "base/ascii.h"

namespace orvane {

// Image keys of the tree's icons.
namespace images {
inline constexpr const char* kEmblem = "#1";  // the root's icon, given by index
inline constexpr const char* kClosedFolder = "CFolder";
inline constexpr const char* kOpenFolder = "OFolder";
inline constexpr const char* kFile = "File";
inline constexpr const char* kPicture = "Picture";
inline constexpr const char* kSkin = "Skin";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kStereo = "Stereo";
inline constexpr const char* kVideo = "Video";
inline constexpr const char* kSystem = "System";
inline constexpr const char* kText = "Text";
}  // namespace images

// The tag of a folder whose archive has not been read yet.
inline const std::string kPendingLoad(1, '\0');
inline constexpr const char* kPlaceholderText = "null";
inline constexpr const char* kGameTitle = "Orvane";

inline std::string PlaceholderKey(const std::string& key) {
    return key + "|null";
}

// The archive folder of a key: up to and including its last "\" ("" when there is none).
inline std::string ArchiveFolder(const std::string& key) {
    auto slash = key.rfind('\\');
    return slash == std::string::npos ? std::string() : key.substr(0, slash + 1);
}

// N "\" N ".xarc": the key of the folder named N.
inline std::string FolderKey(const std::string& name) {
    return name + "\\" + name + ".xarc";
}

// A folder number as the keys spell it: upper-case hexadecimal, at least two digits; negative
// numbers as their 16-bit pattern.
inline std::string HexFolderName(std::int32_t number) {
    return ascii::HexNumber(
        static_cast<std::uint32_t>(number < 0 ? static_cast<std::uint16_t>(number) : number), 2);
}

}  // namespace orvane
