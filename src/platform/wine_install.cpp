/*
 * Locates a program's install folder inside Wine prefixes from a registry value. For each prefix
 * in order, HivesToRead picks the keys to load from user.reg and system.reg, LoadWineHive parses
 * only those keys, and InstallFolderOf maps each value found to a local folder and checks it for
 * the required file. A Notes object per prefix puts the prefix path and owner before each
 * diagnostic and does nothing when the caller passes no list.
 */
#include "platform/wine_install.h"

#include "base/ascii.h"
#include "platform/wine_path.h"
#include "platform/wine_registry.h"

namespace orvane {

namespace {

constexpr const char* kSoftware = "Software\\";
constexpr const char* kWow64Software = "Software\\Wow6432Node\\";

bool StartsWithIgnoringCase(const std::string& text, std::string_view start) {
    return text.size() >= start.size() &&
           ascii::EqualIgnoringCase(text.substr(0, start.size()), start);
}

struct HiveToRead {
    const char* file;
    std::vector<std::string> keys;
};

// The machine's hive also holds 32-bit programs' keys, under Software\Wow6432Node.
std::vector<HiveToRead> HivesToRead(const std::string& subkey) {
    std::vector<std::string> machineKeys = {subkey};
    // Example: "Software\X\Y" also adds "Software\Wow6432Node\X\Y" for system.reg; the prefix test
    // ignores case, and a subkey outside Software gets no second key.
    if (StartsWithIgnoringCase(subkey, kSoftware)) {
        machineKeys.push_back(kWow64Software +
                              subkey.substr(std::char_traits<char>::length(kSoftware)));
    }
    return {{"user.reg", {subkey}}, {"system.reg", machineKeys}};
}

class Notes {
public:
    Notes(std::vector<std::string>* notes, const WinePrefix& prefix) : notes_(notes) {
        // The lead text is only built when notes are wanted.
        if (notes_ != nullptr) lead_ = prefix.path + " (" + prefix.owner + "): ";
    }
    void Add(const std::string& text) {
        if (notes_ != nullptr) notes_->push_back(lead_ + text);
    }

private:
    std::vector<std::string>* notes_;
    std::string lead_;
};

// The install folder that one value names, when it holds the required file.
std::optional<std::string> InstallFolderOf(const WineValue& value, const WinePrefix& prefix,
                                           const WineInstallQuery& query, Notes& notes,
                                           const std::string& where) {
    auto text = WineValueText(value);
    if (!text) {
        notes.Add(where + " is not a string");
        return std::nullopt;
    }
    auto folder = MapWindowsFolder(prefix.path, *text);
    if (!folder) {
        notes.Add(where + " = " + *text + " names no folder of the prefix");
        return std::nullopt;
    }
    if (!FindEntryIgnoringCase(*folder, query.requiredFile, PathKind::File)) {
        notes.Add(where + " = " + *text + ": " + *folder + " holds no " + query.requiredFile);
        return std::nullopt;
    }
    return folder;
}

}  // namespace

std::optional<WineInstall> FindWineInstall(const std::vector<WinePrefix>& prefixes,
                                           const WineInstallQuery& query,
                                           std::vector<std::string>* notes) {
    for (const WinePrefix& prefix : prefixes) {
        Notes prefixNotes(notes, prefix);
        bool seen = false;
        for (const HiveToRead& hive : HivesToRead(query.subkey)) {
            WineHiveLoad load = LoadWineHive(prefix.path + "/" + hive.file, hive.keys);
            if (!load.hive) {
                // An absent hive is normal and goes unnoted; other read or parse problems are
                // noted. The parentheses make the right side a std::string, since hive.file is a
                // plain char pointer.
                if (load.problem != "missing") prefixNotes.Add(hive.file + (": " + load.problem));
                continue;
            }
            // A damaged hive is still searched; only its first damaged line number is reported.
            if (load.hive->damagedLines() > 0) {
                prefixNotes.Add(std::string(hive.file) + ": damaged line " +
                                std::to_string(load.hive->firstDamagedLine()) + " skipped");
            }
            for (const std::string& key : hive.keys) {
                const WineValue* value = load.hive->Find(key, query.valueName);
                if (value == nullptr) continue;
                // seen records that some value existed, even if it led nowhere, so the closing
                // note only covers prefixes with no value at all.
                seen = true;
                const std::string where =
                    std::string(hive.file) + " [" + key + "] " + query.valueName;
                if (auto folder = InstallFolderOf(*value, prefix, query, prefixNotes, where)) {
                    // InstallFolderOf returns a folder only after WineValueText gave text, so this
                    // second call has a value.
                    return WineInstall{*folder, prefix, hive.file, *WineValueText(*value)};
                }
            }
        }
        if (!seen) prefixNotes.Add("no value " + query.valueName + " under " + query.subkey);
    }
    return std::nullopt;
}

}  // namespace orvane
