#pragma once

#include <string>

namespace orvane::testkit {

// A registry file as Wine writes one: its header, then body (keys and values in Wine's form).
std::string WineHiveText(const std::string& body);
// Text in quotes with Wine's escapes for "\" and the quote.
std::string WineQuoted(const std::string& text);
// The body of a hive that records an install folder: [keyPath] then "Root"="windowsPath".
std::string WineRootKey(const std::string& keyPath, const std::string& windowsPath);

// A made-up Wine prefix in folder: drive_c, and dosdevices with "c:" linked to it and "z:" to
// the machine's top folder, as Wine makes them.
void MakeWinePrefix(const std::string& folder);
// Writes user.reg or system.reg of the prefix from a body (see WineHiveText).
void WriteWineHive(const std::string& prefix, const std::string& file, const std::string& body);
// A prefix whose user.reg names C:\Games\Orvane, with the root archive (and nothing else) there.
void MakePrefixWithGame(const std::string& folder, const std::string& rootArchive);

}  // namespace orvane::testkit
