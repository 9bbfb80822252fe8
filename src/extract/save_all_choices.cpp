/*
 * Encodes the Save All choices as five digits and back, and decides from them whether a leaf entry
 * is saved by its caption.
 */
#include "extract/save_all_choices.h"

#include "base/file_names.h"

namespace orvane {

namespace {
constexpr std::size_t kSavedLength = 5;
}  // namespace

std::string SaveAllChoices::ToString() const {
    std::string saved;
    for (bool on : {allFiles, pictures, audio, text, subfolders}) saved += on ? '1' : '0';
    return saved;
}

std::optional<SaveAllChoices> SaveAllChoices::FromString(std::string_view saved) {
    // Any other length, the empty string included, gives nothing rather than defaults.
    if (saved.size() != kSavedLength) return std::nullopt;
    SaveAllChoices choices;
    // Any digit from 1 to 9 selects all files, so "2" reads as all; each box counts only "1".
    choices.allFiles = saved[0] >= '1' && saved[0] <= '9';
    choices.pictures = saved[1] == '1';
    choices.audio = saved[2] == '1';
    choices.text = saved[3] == '1';
    choices.subfolders = saved[4] == '1';
    return choices;
}

bool SaveAllChoices::Saves(const std::string& caption) const {
    if (allFiles) return true;
    const std::string ext = ExtensionOf(caption);
    return (ext == "bmp" && pictures) || (ext == "wav" && audio) || (ext == "txt" && text);
}

}  // namespace orvane
