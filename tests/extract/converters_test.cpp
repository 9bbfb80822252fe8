// The converters as the tree calls them: listing texture sets, the scratch files, the busy
// state and progress, and the boxes shown for failures.
#include "extract/converters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/member_tag.h"
#include "convert/sound_header.h"
#include "gamedata/entry_data.h"
#include "gamedata/node_names.h"
#include "platform/paths.h"
#include "testkit/archives.h"
#include "testkit/entry_of.h"
#include "testkit/expectations.h"
#include "testkit/game_session.h"
#include "testkit/scoped_env.h"
#include "testkit/sound_writer.h"
#include "testkit/tm_writer.h"
#include "testkit/xmg_writer.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testkit::Member;
using testkit::TmPaletteLayout;

// The C++ literal holds a single backslash, so member keys read "Art\Art.xarc|…"; the Subtree
// dumps further down show that backslash doubled in their text.
const char* const kArchive = "Art\\Art.xarc";

// Reads the whole file as raw bytes; a path that cannot be opened yields an empty string rather
// than an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two palette colours and two textures; each index string has width × height bytes, so the 3 × 2
// sun.bmp needs six indices alternating 0 and 1, and the 2 × 1 dusk.bmp uses colour 1 twice.
const TmPaletteLayout kWarm{{{200, 100, 50}, {20, 10, 5}},
                            {{"sun.bmp", 3, 2, "\0\1\0\1\0\1"s}, {"dusk.bmp", 2, 1, "\1\1"s}},
                            {}};
// A one-colour palette, so every index of the 1 × 3 ice.bmp is 0.
const TmPaletteLayout kCold{{{5, 10, 200}}, {{"ice.bmp", 1, 3, "\0\0\0"s}}, {}};

// Six 16-bit samples, including both extremes of the signed range, 32767 and -32768.
std::string PcmData() {
    return testkit::PcmBytes({0, 1000, -1000, 32767, -32768, 5});
}
// 4097 bytes are two 2048-byte blocks plus one byte; each byte is i * 37 truncated to eight bits,
// so byte 7 is 259 - 256 = 3.
std::string AdpcmData() {
    std::string data(4097, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 37);
    return data;
}

// A game with one folder "Art" whose archive holds texture sets, an image and sounds, read
// into the tree as the user opens it.
class ConvertersTest : public ::testing::Test {
protected:
    // bad.tm swaps the first four bytes for "BIFX", twice.tm repeats kWarm so its names recur,
    // broken.tm holds a colour value of 300 that no byte can carry, cut.sn claims a length of 9000
    // for 4097 bytes of data, and endless.iss is "Sound" followed by 200 'x' bytes.
    void SetUp() override {
        members = {
            {"sets.tm", testkit::BuildTm(2, {kWarm, kCold})},
            {"twice.tm", testkit::BuildTm(1, {kWarm, kWarm})},
            {"bad.tm", "BIFX" + testkit::BuildTm(1, {kWarm}).substr(4)},
            {"broken.tm", testkit::BuildTm(1, {{{{0, 300, 0}}, {{"x.bmp", 1, 1, "\0"s}}, {}}})},
            {"pic.xmg", testkit::EncodeXmg(Picture4x4(), {0, 0, 0})},
            {"mono.isn", testkit::BuildPcmSoundEntry(testkit::SoundLayout("0", "1", PcmData()))},
            {"duo.sn",
             testkit::BuildAdpcmSoundEntry(
                 testkit::SoundLayout("1", "1", AdpcmData()).BlockSize("2048").SampleCount("99"))},
            {"cut.sn", testkit::BuildAdpcmSoundEntry(
                           testkit::SoundLayout("1", "1", AdpcmData()).Length("9000"))},
            {"endless.iss", "Sound" + std::string(200, 'x')},
        };
        // The root archive names the folder "Art"; both files must exist before OpenGame reads
        // them, and the archive node must be expanded before its members can be looked up by key.
        session.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "Art"}}));
        session.Write(kArchive, testkit::BuildXarc(members));
        session.OpenGame();
        session.Expand(kArchive);
    }

    // Every pixel differs: red i * 16, green 255 - i, blue i, so i = 5 at (1, 1) is (80, 250, 5).
    static QImage Picture4x4() {
        QImage image(4, 4, QImage::Format_RGB32);
        for (int i = 0; i < 16; ++i) image.setPixel(i % 4, i / 4, qRgb(i * 16, 255 - i, i));
        return image;
    }

    // Member keys are the archive key and the member name joined by '|'.
    Node& Item(const std::string& member) {
        return session.tree.Item(std::string(kArchive) + "|" + member);
    }
    // Walks from the first child along its next siblings, so keys come back in tree order.
    std::vector<std::string> ChildKeys(const Node& node) {
        std::vector<std::string> keys;
        for (Node* c = node.child(); c != nullptr; c = c->next()) keys.push_back(c->key());
        return keys;
    }
    // A texture key adds the texture name as a third '|' part under its set.
    Node& Texture(const std::string& set, const std::string& name) {
        return session.tree.Item(std::string(kArchive) + "|" + set + "|" + name);
    }

    // Members are built in declaration order, so env exists before the session and is destroyed
    // after it.
    testkit::ScopedEnvironment env;
    std::vector<Member> members;
    testkit::GameSession session;
};

TEST_F(ConvertersTest, OpenTmListsEveryTextureInPlaceOfThePlaceholder) {
    Node& set = Item("sets.tm");
    session.Expand(set.key());
    // Expanding the set replaces its placeholder with one child per texture, both palettes'
    // textures in order: sun and dusk from kWarm, then ice from kCold.
    EXPECT_EQ(testkit::Subtree(session.tree, set.key()),
              "Art\\\\Art.xarc|sets.tm|sun.bmp ; sun.bmp ; Picture ;  ;  ; -\n"
              "Art\\\\Art.xarc|sets.tm|dusk.bmp ; dusk.bmp ; Picture ;  ;  ; -\n"
              "Art\\\\Art.xarc|sets.tm|ice.bmp ; ice.bmp ; Picture ;  ;  ; -\n");
    EXPECT_TRUE(session.Boxes().empty());
}

// bad.tm lists nothing, while twice.tm keeps the two names it listed before the repeat stopped it;
// only the second box begins with "Error: ".
TEST_F(ConvertersTest, OpenTmFailuresShowTheirBoxAndKeepWhatWasListed) {
    struct Case {
        const char* member;
        std::vector<std::string> children;
        const char* box;
    };
    const std::vector<Case> cases = {
        {"bad.tm", {}, "OpenTm: invalid .tm file"},
        {"twice.tm",
         {"Art\\Art.xarc|twice.tm|sun.bmp", "Art\\Art.xarc|twice.tm|dusk.bmp"},
         "Error: OpenTm: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // Clearing the messages makes Boxes() count only what this case shows.
        session.services.messages.clear();
        Node& set = Item(c.member);
        session.browser.OpenTm(&set);
        EXPECT_EQ(ChildKeys(set), c.children);
        ASSERT_EQ(session.Boxes().size(), 1u);
        EXPECT_THAT(session.Boxes()[0], StartsWith(c.box));
    }
    // After the loop the messages hold only the last case's box, the one from twice.tm.
    EXPECT_THAT(session.Boxes()[0], HasSubstr("(35602)"));  // the duplicate key
}

// An empty output string is filled with the scratch path TmOut.bmp, and that path is returned; a
// path already given is written to, returned and left unchanged.
TEST_F(ConvertersTest, CnvtTmWritesTheScratchBitmapOrTheGivenPath) {
    session.Expand(Item("sets.tm").key());
    std::string output;
    std::string written = CnvtTm(session.browser, Texture("sets.tm", "ice.bmp"), output);
    EXPECT_EQ(output, ScratchFolder() + "TmOut.bmp");
    EXPECT_EQ(written, output);
    EXPECT_EQ(ReadFile(output), expect::Bmp8(1, 3, kCold.colours, "\0\0\0"s));
    // Loading the file back through QImage checks that the bitmap written is readable as an image,
    // not only equal to the expected bytes.
    EXPECT_FALSE(QImage(QString::fromStdString(output)).isNull());

    std::string chosen = session.dir.path() + "chosen.bmp";
    std::string path = chosen;
    EXPECT_EQ(CnvtTm(session.browser, Texture("sets.tm", "sun.bmp"), path), chosen);
    EXPECT_EQ(path, chosen);
    EXPECT_EQ(ReadFile(chosen), expect::Bmp8(3, 2, kWarm.colours, "\0\1\0\1\0\1"s));
    EXPECT_TRUE(session.Boxes().empty());
}

// Every failure returns "" and leaves the caller's output string exactly as it was passed in.
TEST_F(ConvertersTest, CnvtTmFailures) {
    session.Expand(Item("sets.tm").key());
    session.Expand(Item("broken.tm").key());
    // A hand-added texture whose name differs from ice.bmp only in letter case; its case expects
    // no box at all.
    Node& upper =
        *session.tree.Add(&Item("sets.tm"), Relation::Child,
                          std::string(kArchive) + "|sets.tm|ICE.BMP-", "ICE.bmp", images::kPicture);
    // bad.tm lists no children because its magic is wrong, so a texture under it has to be added
    // by hand.
    Node& inBadSet =
        *session.tree.Add(&Item("bad.tm"), Relation::Child,
                          std::string(kArchive) + "|bad.tm|sun.bmp", "sun.bmp", images::kPicture);
    struct Case {
        const char* what;
        Node* texture;
        std::string output;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"name in another letter case", &upper, "", {}},
        {"wrong magic", &inBadSet, "", {"CnvtTm: invalid .tm file"}},
        {"colour value 300",
         &Texture("broken.tm", "x.bmp"),
         "",
         {"Error: CnvtTm: " + session.dir.path() + "Art/Art.xarc at offset"}},
        {"output that cannot be written",
         &Texture("sets.tm", "ice.bmp"),
         session.dir.path() + "no/such/folder/out.bmp",
         {"Error: CnvtTm: Cannot write"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.services.messages.clear();
        std::string output = c.output;
        // Even the case that fails after naming an output path returns "" rather than the path.
        EXPECT_EQ(CnvtTm(session.browser, *c.texture, output), "");
        EXPECT_EQ(output, c.output);
        ASSERT_EQ(session.Boxes().size(), c.boxes.size());
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_THAT(session.Boxes()[i], StartsWith(c.boxes[i]));
    }
}

// The first run must report progress 50 and then 100 exactly, so any earlier progress is cleared
// first.
TEST_F(ConvertersTest, CnvtXmgDecodesWithProgressAndIsSilentAboutEntriesItCannotRead) {
    session.host.progress.clear();
    Picture picture = CnvtXmg(session.browser, Item("pic.xmg"));
    ASSERT_EQ(picture.width, 4);
    QImage image = Picture4x4();
    for (int i = 0; i < 16; ++i) {
        // Rows start at multiples of stride and each pixel takes three bytes stored blue, green,
        // red, so pixel i = 6 sits at one stride plus 6 bytes.
        const std::uint8_t* px = picture.pixels.data() + (i / 4) * picture.stride + 3 * (i % 4);
        EXPECT_EQ(qRgb(px[2], px[1], px[0]), image.pixel(i % 4, i / 4));
    }
    EXPECT_THAT(session.host.progress, ElementsAre(50, 100));

    // A member whose tag runs past the archive, and an archive that has gone.
    session.tree.SetTag(&Item("pic.xmg"), MemberTag(10, 1u << 30));
    // 1u << 30 is 1,073,741,824, far beyond the size of the small archive built in SetUp.
    EXPECT_TRUE(CnvtXmg(session.browser, Item("pic.xmg")).empty());
    std::filesystem::remove(session.dir.path() + "Art/Art.xarc");
    // After the archive file is removed, even a sound member yields an empty picture, and no box
    // is shown.
    EXPECT_TRUE(CnvtXmg(session.browser, Item("mono.isn")).empty());
    EXPECT_TRUE(session.Boxes().empty());
}

// A picture is refused only past the limits on its side and on its pixel bytes, and the user is
// told which one it passed.
TEST(CnvtXmg, ReportsAPictureRefusedForItsSize) {
    // No fixture: this session holds only the two oversized pictures.
    testkit::GameSession session;
    session.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "Art"}}));
    session.Write(kArchive,
                  testkit::BuildXarc({{"long.xmg", testkit::XmgBuilder(20000, 2, {}).Build()},
                                      {"tall.xmg", testkit::XmgBuilder(1, 401441, {}).Build()}}));
    session.OpenGame();
    session.Expand(kArchive);
    Node& tall = session.tree.Item(std::string(kArchive) + "|tall.xmg");
    Node& wide = session.tree.Item(std::string(kArchive) + "|long.xmg");
    // 20000 stays under 65535 on both sides, so the wide picture decodes without any box.
    EXPECT_EQ(CnvtXmg(session.browser, wide).width, 20000);
    EXPECT_TRUE(session.Boxes().empty());
    // A height of 401441 passes 65535, so the picture is refused with exactly one box.
    EXPECT_TRUE(CnvtXmg(session.browser, tall).empty());
    ASSERT_EQ(session.Boxes().size(), 1u);
    EXPECT_THAT(session.Boxes()[0], StartsWith("Error: CnvtXmg: "));
    EXPECT_THAT(session.Boxes()[0],
                HasSubstr("a picture of 1 x 401441 pixels passes the limit of 65535 pixels a "
                          "side (1001)"));
}

// waits records each entry into and exit from the busy state, true then false; progress is
// expected exactly when the busy state was used.
TEST_F(ConvertersTest, CnvtIsnWritesWavFilesAndStereoOnlyWhenAsked) {
    struct Case {
        const char* member;
        bool playStereo;
        std::string expected;  // "" when nothing is written
        std::vector<bool> waits;
    };
    const std::vector<Case> cases = {
        {"mono.isn", false, expect::PcmWav(1, 44100, PcmData()), {}},
        {"duo.sn",
         true,
         expect::AdpcmWav({2, 44100, 2048, 2041, 44251, 99, 4097},
                          expect::StereoBlocks(AdpcmData())),
         {true, false}},
        {"duo.sn", false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + (c.playStereo ? " stereo on" : " stereo off"));
        session.host.waits.clear();
        session.host.progress.clear();
        std::string output;
        std::string written = CnvtIsn(session.browser, Item(c.member), output, c.playStereo);
        // The scratch path IssOut.wav is filled in even when nothing is written.
        EXPECT_EQ(output, ScratchFolder() + "IssOut.wav");
        // A stereo sound with stereo off writes nothing and returns "".
        EXPECT_EQ(written, c.expected.empty() ? "" : output);
        if (!c.expected.empty()) {
            EXPECT_EQ(ReadFile(output), c.expected);
        }
        EXPECT_EQ(session.host.waits, c.waits);
        EXPECT_EQ(session.host.progress.empty(), c.waits.empty());
    }
    EXPECT_TRUE(session.Boxes().empty());
}

TEST_F(ConvertersTest, CnvtIsnLetsTheWindowsRepaintDuringAStereoConversionButTakesNoInput) {
    std::string output = session.dir.path() + "saved.wav";
    EXPECT_EQ(CnvtIsn(session.browser, Item("duo.sn"), output, true), output);
    // Repaints must run during the stereo conversion while pending input events are never run.
    EXPECT_GT(session.host.repaints, 0);
    EXPECT_EQ(session.services.pendingEventRuns, 0);
}

// endless.iss fails before any busy state is entered, and cut.sn fails inside it; either way the
// box comes once busy has gone back to false.
TEST_F(ConvertersTest, CnvtIsnReportsErrorsAfterLeavingTheBusyState) {
    struct Case {
        const char* member;
        std::vector<bool> waits;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"endless.iss", {}, "does not end within its first 100 bytes"},
        {"cut.sn", {true, false}, "runs past the end of the entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        session.host.waits.clear();
        session.services.messages.clear();
        std::string output = session.dir.path() + "out.wav";
        EXPECT_EQ(CnvtIsn(session.browser, Item(c.member), output, true), "");
        EXPECT_EQ(session.host.waits, c.waits);
        EXPECT_FALSE(session.host.busy);
        ASSERT_EQ(session.Boxes().size(), 1u);
        EXPECT_THAT(session.Boxes()[0], StartsWith("Error: CnvtIsn: "));
        EXPECT_THAT(session.Boxes()[0], HasSubstr(c.message));
    }
    // A file that cannot be found gives nothing, silently.
    std::filesystem::remove(session.dir.path() + "Art/Art.xarc");
    session.services.messages.clear();
    std::string output;
    EXPECT_EQ(CnvtIsn(session.browser, Item("mono.isn"), output, true), "");
    EXPECT_TRUE(session.Boxes().empty());
}

// A loose file sits outside any archive and is tagged with its caption text instead of a
// MemberTag, so the whole file is the entry.
TEST_F(ConvertersTest, LooseSoundIsTheWholeFileAndItsIconAgreesWithItsHeader) {
    struct Case {
        std::string entry;
        bool stereo;
    };
    const std::vector<Case> cases = {
        {testkit::BuildPcmSoundEntry(testkit::SoundLayout("0", "1", PcmData())), false},
        {testkit::BuildPcmSoundEntry(testkit::SoundLayout("1", "1", PcmData())), true},
        {testkit::BuildAdpcmSoundEntry(testkit::SoundLayout("0", "1", AdpcmData())), false},
        {testkit::BuildAdpcmSoundEntry(testkit::SoundLayout("1", "1", AdpcmData())), true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The keys run loose1.iss to loose4.iss, one per case, so each case writes its own file.
        std::string key = "Art\\xarc\\loose" + std::to_string(++n) + ".iss";
        session.Write(key, c.entry);
        Node* node =
            session.tree.Add(nullptr, Relation::Child, key, "Caption text", images::kSound);
        session.tree.SetTag(node, "Caption text");
        // The stereo flag read through the tree node must agree with the flag in the parsed header
        // of the same bytes.
        EXPECT_EQ(IsStereo(session.location, *node).value(), c.stereo) << key;
        EXPECT_EQ(SoundHeader::Parse(testkit::EntryOf(c.entry)).stereo(), c.stereo) << key;
        std::string output;
        // Stereo is on, so the stereo entries convert as well and every case must return a
        // non-empty path.
        EXPECT_NE(CnvtIsn(session.browser, *node, output, true), "") << key;
    }
    EXPECT_TRUE(session.Boxes().empty());
}

}  // namespace
}  // namespace orvane
