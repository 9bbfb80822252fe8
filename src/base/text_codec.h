#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace orvane {

// The game's texts are 8-bit Windows-1252; this is the one place where they meet QString, for
// display and for file names.
QString DecodeText(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string EncodeText(const QString& text);

// A game path (bytes, "\" or "/" between names) as a local file name, and back.
std::string ToLocalPath(std::string_view gamePath);
std::string FromLocalPath(const std::string& localPath);

}  // namespace orvane
