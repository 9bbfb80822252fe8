/*
 * Turns an entry's caption into a file name that cannot leave the chosen folder, then passes it
 * through DecodeText.
 */
#include "extract/safe_file_name.h"

#include <algorithm>

#include "base/file_names.h"
#include "base/text_codec.h"

namespace orvane {

std::string SafeFileName(std::string_view caption) {
    std::string name = ReplaceForbiddenCharacters(caption);
    std::replace(name.begin(), name.end(), '\0', '-');
    // "", "." or ".." would name no file, the folder itself or its parent, so "-" goes in front:
    // ".." becomes "-..".
    if (name.empty() || name == "." || name == "..") name.insert(name.begin(), '-');
    return DecodeText(name).toStdString();
}

}  // namespace orvane
