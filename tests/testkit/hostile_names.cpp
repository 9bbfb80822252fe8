/*
 * Supplies member and texture names that try to leave the folder they are saved into, and writes a
 * game holding them in the folder "Odd". The returned set is the exact file names a save must
 * produce. Separators, colons and reserved characters become "-", high bytes become UTF-8, and a
 * repeated name is numbered.
 */
#include "testkit/hostile_names.h"

#include "testkit/game_dir.h"
#include "testkit/tm_writer.h"

namespace orvane::testkit {

using namespace std::string_literals;

std::vector<Member> HostileMembers() {
    return {
        {"..", "dotdot"},
        {".", "dot"},
        {"", "empty"},
        {"a/b", "slash"},
        {"..\\..\\up", "backslashes"},
        {"/abs", "rooted"},
        {"x:y", "colon"},
        {"<q>?", "brackets"},
        {"Caf\xE9 \x80.txt", "high bytes"},
    };
}

std::set<std::string> WriteHostileNamesGame(const std::string& folder) {
    // The texture set names one texture with a relative climb and one "..", so walking it tests
    // texture names as well as member names.
    const std::string tm =
        BuildTm(1, {{{{10, 20, 30}}, {{"../../tex.bmp", 1, 1, "\0"s}, {"..", 1, 1, "\0"s}}, {}}});
    std::vector<Member> members = HostileMembers();
    members.push_back({"skins.tm", tm});
    // The root archive lists the single folder "Odd", whose archive is written at the matching
    // path below.
    WriteFile(folder + "/x.xarc", BuildRootArchive({{1, 0, "Odd"}}));
    WriteFile(folder + "/Odd/Odd.xarc", BuildXarc(members));
    // The texture ".." comes after the member "..": its name is numbered before its last dot.
    return {"-..",           "-.",       "-",
            "a-b",           "..-..-up", "-abs",
            "x-y",           "-q--",     "Caf\xC3\xA9 \xE2\x82\xAC.txt",
            "..-..-tex.bmp", "-. (2)."};
}

}  // namespace orvane::testkit
