// Save All Files on games made at random: what lands in the folder is compared byte for byte
// with what the game was made of, worked out here from the formats on their own.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <map>
#include <random>

#include "extract/save_all.h"
#include "testkit/expectations.h"
#include "testkit/game_dir.h"
#include "testkit/game_session.h"
#include "testkit/scoped_env.h"
#include "testkit/sound_writer.h"
#include "testkit/tm_writer.h"
#include "testkit/xmg_writer.h"

namespace orvane {
namespace {

using namespace testkit::xrcdata;
using testkit::Member;
using testkit::Record;
using testkit::XrcRecordLayout;

namespace fs = std::filesystem;
using testkit::ReadFile;
using Files = std::map<std::string, std::string>;

constexpr int kGames = 24;

Files FilesWithBytes(const std::string& folder) {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename()] = ReadFile(entry.path());
    }
    return files;
}

// Which entries the choices save, worked out here rather than asked of the choices: with "All
// Files" every one, otherwise those whose caption's last extension names a checked type. Every
// caption these games make is lower-case and has an extension.
struct SaveAllCaseChoices {
    SaveAllChoices choices;
    // Whether an entry with this caption, in a sub-archive or not, is saved.
    bool Saves(const std::string& caption, bool inSubArchive) const {
        if (inSubArchive && !choices.subfolders) return false;
        if (choices.allFiles) return true;
        const std::string ext = caption.substr(caption.rfind('.') + 1);
        return (ext == "bmp" && choices.pictures) || (ext == "wav" && choices.audio) ||
               (ext == "txt" && choices.text);
    }
};

// One game: folder "A" with members of every kind and a resource tree naming some of them,
// and a sub-archive "Cellar" of raw members. Every caption is unique.
class RandomGame {
public:
    RandomGame(std::uint32_t seed, testkit::GameSession& session) : random_(seed) {
        choices_.choices.allFiles = Chance(2);
        choices_.choices.pictures = Chance(2);
        choices_.choices.audio = Chance(2);
        choices_.choices.text = Chance(2);
        choices_.choices.subfolders = Chance(2);

        std::vector<Member> members;
        XrcRecordLayout cellar = Record(3, 0, "Cellar", SubArchive());
        cellar.index = 4;
        std::vector<XrcRecordLayout> records = {cellar};
        const int count = 2 + Below(10);
        for (int i = 0; i < count; ++i) AddMember(i, members, records);
        for (int i = 0; i < Below(3); ++i) {
            const std::string name = "Note" + std::to_string(i);
            const std::string text = RandomBytes(1 + Below(40));
            records.push_back(Record(13, 4, name, InlineText(text)));
            Expect(name + ".txt", text + "\r\n", false);
        }
        members.insert(members.begin(),
                       {"A.xrc", testkit::BuildXrc(Record(1, 0, "A", "", records))});

        std::vector<Member> inner;
        for (int i = 0; i < Below(4); ++i) {
            const std::string name = "in" + std::to_string(i) + Pick({".dat", ".txt", ".wav"});
            inner.push_back({name, RandomBytes(Below(30))});
            Expect(name, inner.back().data, true);
        }
        session.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "A"}}));
        session.Write("A/A.xarc", testkit::BuildXarc(members));
        session.Write("A/04/04.xarc", testkit::BuildXarc(inner));
    }

    const SaveAllChoices& choices() const { return choices_.choices; }
    const Files& expected() const { return expected_; }

private:
    void AddMember(int i, std::vector<Member>& members, std::vector<XrcRecordLayout>& records) {
        const std::string stem = "m" + std::to_string(i);
        switch (Below(5)) {
            case 0: {  // raw bytes under a name that may look like any type
                const std::string name = stem + Pick({".dat", ".txt", ".wav", ".bmp", ".bin"});
                members.push_back({name, RandomBytes(Below(60))});
                Expect(name, members.back().data, false);
                break;
            }
            case 1: {  // an image: its caption ends in "bmp"
                QImage image(1 + Below(9), 1 + Below(9), QImage::Format_RGB32);
                std::vector<std::array<std::uint8_t, 3>> pixels;
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        std::array<std::uint8_t, 3> p = {Byte(), Byte(), Byte()};
                        image.setPixel(x, y, qRgb(p[0], p[1], p[2]));
                        pixels.push_back(p);
                    }
                }
                members.push_back({stem + ".xmg", testkit::EncodeXmg(image, {0, 0, 0})});
                Expect(stem + ".bmp", expect::Bmp24(image.width(), image.height(), pixels), false);
                break;
            }
            case 2: {  // a texture set, always walked; texture names need not end in "bmp"
                std::vector<std::array<std::int16_t, 3>> colours;
                for (int c = 0; c < 1 + Below(4); ++c) colours.push_back({Byte(), Byte(), Byte()});
                testkit::TmPaletteLayout palette{colours, {}, {}};
                for (int t = 0; t < 1 + Below(3); ++t) {
                    const int w = 1 + Below(6), h = 1 + Below(6);
                    std::string indices;
                    for (int k = 0; k < w * h; ++k) {
                        indices.push_back(
                            static_cast<char>(Below(static_cast<int>(colours.size()))));
                    }
                    const std::string name =
                        stem + "t" + std::to_string(t) + Pick({".bmp", ".dds"});
                    palette.textures.push_back({name, w, h, indices});
                    Expect(name, expect::Bmp8(w, h, colours, indices), false);
                }
                members.push_back({stem + ".tm", testkit::BuildTm(1 + Below(2), {palette})});
                break;
            }
            default: {  // a sound, named by the resource tree (a WAV) or not (its bytes)
                const std::string samples = RandomBytes(2 * Below(20));
                members.push_back({stem + ".isn", testkit::BuildPcmSoundEntry(
                                                      testkit::SoundLayout("0", "1", samples))});
                if (Chance(2)) {
                    records.push_back(Record(16, 0, "Sound" + stem, Counted(stem + ".isn")));
                    Expect("Sound" + stem + ".wav", expect::PcmWav(1, 44100, samples), false);
                } else {
                    Expect(stem + ".isn", members.back().data, false);
                }
                break;
            }
        }
    }

    void Expect(const std::string& caption, const std::string& bytes, bool inSubArchive) {
        if (choices_.Saves(caption, inSubArchive)) expected_[caption] = bytes;
    }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int n) { return Below(n) == 0; }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Below(256)); }
    std::string RandomBytes(int n) {
        std::string bytes;
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>(Byte()));
        return bytes;
    }
    const char* Pick(std::initializer_list<const char*> names) {
        return names.begin()[Below(static_cast<int>(names.size()))];
    }

    std::mt19937 random_;
    SaveAllCaseChoices choices_;
    Files expected_;
};

struct FixedChoices : SaveAllHost {
    FixedChoices(SaveAllChoices c, std::string folder) : choices(c), folder(std::move(folder)) {}
    std::optional<SaveAllChoices> AskChoices() override { return choices; }
    std::optional<std::string> AskFolder(const std::string&) override { return folder; }
    SaveAllChoices choices;
    std::string folder;
};

TEST(SaveAllGames, WritesWhatEachRandomGameHoldsInTheFormItsCaptionAsks) {
    for (int seed = 1; seed <= kGames; ++seed) {
        SCOPED_TRACE("game " + std::to_string(seed));
        testkit::ScopedEnvironment env;
        testkit::GameSession session;
        RandomGame game(static_cast<std::uint32_t>(seed), session);
        session.OpenGame();
        const std::string out = session.dir.MakeDir("out") + "/";
        FixedChoices host(game.choices(), out);
        SaveAllSummary summary =
            SaveAllFiles(session.browser, host, &session.tree.Item("A\\A.xarc"), {});

        EXPECT_EQ(FilesWithBytes(out), game.expected());
        EXPECT_EQ(summary.written, static_cast<int>(game.expected().size()));
        EXPECT_EQ(summary.nothingToSave, game.expected().empty());
        const std::vector<std::string> boxes = session.Boxes();
        EXPECT_TRUE(boxes.empty()) << boxes.front();
    }
}

}  // namespace
}  // namespace orvane
