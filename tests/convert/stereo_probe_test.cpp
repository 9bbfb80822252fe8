// The stereo probe that a load runs on every sound: the channel field read from a header's
// first bytes, without parsing the whole header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_error.h"
#include "convert/sound_header.h"
#include "testkit/game_dir.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using testkit::GameDir;

// The stereo probe reads the second space-separated item after the header's first NUL.
TEST(IsStereoSound, ReadsTheChannelFieldAfterTheNul) {
    struct Case {
        std::string header;
        bool stereo;
    };
    const std::vector<Case> cases = {
        {"Sound name\0 88200 1 1 1 0 0 "s, true},
        {"Sound name\0 88200 0 1 1 0 0 "s, false},
        {"A 2048 name\0 8178 1 0 1 0 0 4096 "s, true},
        {"A 2048 name\0 8178 01 0 1 0 0 4096 "s, false},  // not exactly "1"
        {"A 2048 name\0 8178 1x 0 "s, false},
        {"x 1 y", true},           // without a NUL every byte counts
        {"a\0b\0 9 1 z"s, false},  // the second NUL is an ordinary character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.header));
        GameDir dir;
        // At a file's start, and as a member 7 bytes into an archive.
        const std::string loose = dir.Write("s.iss", c.header + std::string(120, '\x55'));
        const std::string archive =
            dir.Write("a.xarc", "1234567" + c.header + std::string(120, '\x55'));
        EXPECT_EQ(IsStereoSound(loose, 0).value(), c.stereo);
        EXPECT_EQ(IsStereoSound(archive, 7).value(), c.stereo);
    }
}

// What the probe cannot answer comes back as the error, naming the file and where it read.
TEST(IsStereoSound, AHeaderWithoutTheFieldOrAnEntryItCannotReadIsAnError) {
    GameDir dir;
    const std::string shortHeader = dir.Write("short.iss", "Sound name\0 88200"s);
    const std::string empty = dir.Write("empty.iss", "");
    const std::string gone = dir.path() + "gone.iss";
    struct Case {
        std::string path;
        std::uint64_t entryStart;
        std::string error;
    };
    const std::vector<Case> cases = {
        {shortHeader, 0, shortHeader + " at offset 0: sound header without its channel field"},
        {empty, 0, empty + " at offset 0: sound header without its channel field"},
        {shortHeader, 5000, shortHeader + " at offset 5000: offset lies past the end of the file"},
        {gone, 0, "File not found: " + gone},
    };
    for (const Case& c : cases) {
        Result<bool> stereo = IsStereoSound(c.path, c.entryStart);
        ASSERT_FALSE(stereo.has_value()) << c.error;
        EXPECT_EQ(stereo.error().description(), c.error);
    }
}

}  // namespace
}  // namespace orvane
