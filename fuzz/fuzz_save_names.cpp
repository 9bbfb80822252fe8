// The names that saving a whole folder gives its files. The input's lines are the member names
// of an archive whose every entry is saved into one folder: each caption, whatever bytes it
// holds, must become one name directly inside that folder, and nothing may land anywhere else.
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "extract/safe_file_name.h"
#include "extract/save_all.h"
#include "fuzz_game.h"
#include "gamedata/node_names.h"
#include "testkit/archives.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;

constexpr std::size_t kMaxMembers = 16;

// Answers the Save All Files dialog with every entry, sub-folders included.
class EverythingHost : public SaveAllHost {
public:
    explicit EverythingHost(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> AskFolder(const std::string&) override { return folder_; }
    std::optional<SaveAllChoices> AskChoices() override {
        SaveAllChoices choices;
        choices.subfolders = true;
        return choices;
    }

private:
    std::string folder_;
};

void Require(bool condition) {
    if (!condition) std::abort();
}

// One caption: a name that is not empty, "." or "..", holds no "/" and no NUL.
void CheckName(std::string_view caption) {
    const std::string name = SafeFileName(caption);
    Require(!name.empty() && name != "." && name != "..");
    Require(name.find('/') == std::string::npos && name.find('\0') == std::string::npos);
}

std::vector<testkit::Member> MembersOf(std::string_view input) {
    std::vector<testkit::Member> members;
    while (members.size() < kMaxMembers) {
        const std::size_t end = input.find('\n');
        const std::string name(input.substr(0, end));
        members.push_back({name, name});
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return members;
}

// Every file below the game folder is the archive or a file directly in out.
void CheckOnlyOutWasWritten(const std::string& out) {
    const fs::path archive = fs::path(fuzz::GameFolder()) / "F" / "F.xarc";
    for (const auto& entry : fs::recursive_directory_iterator(fuzz::GameFolder())) {
        const fs::path& path = entry.path();
        if (entry.is_directory()) {
            Require(path == archive.parent_path() || path == fs::path(out).parent_path());
        } else {
            Require(path == archive || path.parent_path() == fs::path(out).parent_path());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckName(input);
    const std::string archive = testkit::BuildXarc(MembersOf(input));
    fuzz::WriteGameFile("F/F.xarc", reinterpret_cast<const std::uint8_t*>(archive.data()),
                        archive.size());
    const std::string out = fuzz::GameFolder() + "out/";
    fs::remove_all(out);
    fs::create_directories(out);

    fuzz::Session session(/*fileMode=*/true);
    Node* folder = session.tree.Add(nullptr, Relation::Child, "F\\F.xarc", "F", "CFolder");
    session.browser.MakePendingFolder(folder);
    EverythingHost host(out);
    SaveAllFiles(session.browser, host, folder, {});
    CheckOnlyOutWasWritten(out);
    return 0;
}
