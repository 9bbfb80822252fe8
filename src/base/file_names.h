#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The lower-cased text after the last "."; the whole lower-cased name when there is no ".".
std::string ExtensionOf(std::string_view name);

// The name with each of the nine characters that Windows file names cannot hold,
// " \ / : * ? < > |, replaced by "-". Record names become captions this way; SafeFileName
// (extract) builds on it for every caption that becomes a file name.
std::string ReplaceForbiddenCharacters(std::string_view name);

}  // namespace orvane
