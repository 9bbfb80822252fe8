#pragma once

#include <string>

#include "base/byte_range.h"
#include "testkit/game_dir.h"

namespace orvane::testkit {

// An entry's bytes as the converters get them: a range inside a file, with other bytes before
// and after it in the same file, which a converter must never read. The mapping outlives the
// temporary file.
inline ByteRange EntryOf(const std::string& entry, const std::string& before = "",
                         const std::string& after = "") {
    GameDir dir;
    std::string path = dir.Write("entry.bin", before + entry + after);
    return ByteRange::WholeFile(path).Sub(before.size(), entry.size());
}

}  // namespace orvane::testkit
