// Decoding located entries: listing texture sets, textures and images decoded in memory, the
// converted files a save writes, the busy state and progress of a save, and the notices that
// failures come back with.
#include "extract/decode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/member_tag.h"
#include "convert/sound_header.h"
#include "extract/save_file.h"
#include "gamedata/node_names.h"
#include "testkit/archives.h"
#include "testkit/entry_of.h"
#include "testkit/expectations.h"
#include "testkit/game_session.h"
#include "testkit/notice_lines.h"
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
using testkit::NoticeLines;
using testkit::TmPaletteLayout;

// As in the other file, the literal holds one backslash, which the Subtree dumps show doubled.
const char* const kArchive = "Art\\Art.xarc";

// Reads the whole file as raw bytes; a path that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each index string holds width × height bytes: six for the 3 × 2 sun.bmp, two for the 2 × 1
// dusk.bmp.
const TmPaletteLayout kWarm{{{200, 100, 50}, {20, 10, 5}},
                            {{"sun.bmp", 3, 2, "\0\1\0\1\0\1"s}, {"dusk.bmp", 2, 1, "\1\1"s}},
                            {}};
// One palette colour, so ice.bmp's three indices are all 0.
const TmPaletteLayout kCold{{{5, 10, 200}}, {{"ice.bmp", 1, 3, "\0\0\0"s}}, {}};

// Six 16-bit samples, including 32767 and -32768.
std::string PcmData() {
    return testkit::PcmBytes({0, 1000, -1000, 32767, -32768, 5});
}
// 4097 bytes, two 2048-byte blocks plus one; byte i is i * 37 truncated to eight bits.
std::string AdpcmData() {
    std::string data(4097, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 37);
    return data;
}

// A game with one folder "Art" whose archive holds texture sets, an image and sounds, read
// into the tree as the user opens it.
class DecodeTest : public ::testing::Test {
protected:
    // Besides the good members: bad.tm has wrong magic, twice.tm repeats names, broken.tm holds
    // colour 300, cut.sn claims 9000 bytes for 4097, and endless.iss has no end in its first 100
    // bytes.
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
        // Both archives are written before OpenGame, and the archive is expanded so member keys
        // resolve.
        session.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "Art"}}));
        session.Write(kArchive, testkit::BuildXarc(members));
        session.OpenGame();
        session.Expand(kArchive);
    }

    // Pixel i gets red i * 16, green 255 - i and blue i, so no two pixels match.
    static QImage Picture4x4() {
        QImage image(4, 4, QImage::Format_RGB32);
        for (int i = 0; i < 16; ++i) image.setPixel(i % 4, i / 4, qRgb(i * 16, 255 - i, i));
        return image;
    }

    Node& Item(const std::string& member) {
        return session.tree.Item(std::string(kArchive) + "|" + member);
    }
    // Collects keys from the first child through its next siblings, in tree order.
    std::vector<std::string> ChildKeys(const Node& node) {
        std::vector<std::string> keys;
        for (Node* c = node.child(); c != nullptr; c = c->next()) keys.push_back(c->key());
        return keys;
    }
    Node& Texture(const std::string& set, const std::string& name) {
        return session.tree.Item(std::string(kArchive) + "|" + set + "|" + name);
    }
    // Resolves the node to its entry through the session's location, the same way every decode and
    // write below starts.
    LocatedEntry Entry(const Node& node) { return LocateEntry(session.location, node); }
    // Writes the entry's form into memory, or into the file at path when one is given.
    Converted Write(const Node& node, SaveForm form, std::string& bytes,
                    const std::string& path = "") {
        // Both outputs are locals of this function, so whichever one the factory hands to
        // WriteEntry outlives that call.
        MemoryOutput memory;
        std::optional<OutputFile> file;
        // The factory returns the memory output when no path is given; otherwise it constructs an
        // OutputFile for the path in the optional and returns that.
        Converted converted = WriteEntry(Entry(node), form, [&]() -> EntryOutput& {
            if (path.empty()) return memory;
            return file.emplace(path);
        });
        // When a path is given, the memory output is never handed out, so bytes comes from an
        // output nothing wrote to.
        bytes = memory.Take();
        return converted;
    }
    // Gives no lines both when there is no failure and when the failure carries no notice, so
    // quiet failures compare equal to an empty list.
    static std::vector<std::string> Told(const std::optional<DecodeFailure>& failure) {
        if (!failure || !failure->notice) return {};
        return NoticeLines({*failure->notice});
    }
    // A save into the test's folder under name.
    SaveResult Save(const std::string& member, const std::string& name, bool stereo,
                    const ProgressFn& progress = {}) {
        // The target lies in the test's folder; stereo maps to playStereoFiles and progress is
        // passed through unchanged.
        std::string target = session.dir.path() + name;
        return SaveFile(session.browser, Item(member), target,
                        {.playStereoFiles = stereo, .progress = progress});
    }

    testkit::ScopedEnvironment env;
    std::vector<Member> members;
    testkit::GameSession session;
};

TEST_F(DecodeTest, OpenTmListsEveryTextureInPlaceOfThePlaceholder) {
    Node& set = Item("sets.tm");
    session.Expand(set.key());
    // The three textures of both palettes take the placeholder's place, kWarm's two first.
    EXPECT_EQ(testkit::Subtree(session.tree, set.key()),
              "Art\\\\Art.xarc|sets.tm|sun.bmp ; sun.bmp ; Picture ;  ;  ; -\n"
              "Art\\\\Art.xarc|sets.tm|dusk.bmp ; dusk.bmp ; Picture ;  ;  ; -\n"
              "Art\\\\Art.xarc|sets.tm|ice.bmp ; ice.bmp ; Picture ;  ;  ; -\n");
    EXPECT_TRUE(session.Boxes().empty());
}

// bad.tm lists nothing, and twice.tm keeps the two textures listed before the repeated name
// stopped it.
TEST_F(DecodeTest, OpenTmFailuresShowTheirBoxAndKeepWhatWasListed) {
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
        // Cleared per case so Boxes() holds only this case's box.
        session.services.messages.clear();
        Node& set = Item(c.member);
        session.browser.ListTextures(&set);
        EXPECT_EQ(ChildKeys(set), c.children);
        ASSERT_EQ(session.Boxes().size(), 1u);
        EXPECT_THAT(session.Boxes()[0], StartsWith(c.box));
    }
    // After the loop only twice.tm's box is left.
    EXPECT_THAT(session.Boxes()[0], HasSubstr("(35602)"));  // the duplicate key
}

// A texture decodes into the 8-bit picture of the bitmap a save writes: the same sides,
// palette indices and colours as that bitmap read back.
TEST_F(DecodeTest, TextureDecodesInMemoryToThePictureOfTheBitmapASaveWrites) {
    session.Expand(Item("sets.tm").key());
    struct Case {
        const char* name;
        std::string bmp;
    };
    const std::vector<Case> cases = {
        {"sun.bmp", expect::Bmp8(3, 2, kWarm.colours, "\0\1\0\1\0\1"s)},
        {"ice.bmp", expect::Bmp8(1, 3, kCold.colours, "\0\0\0"s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string written;
        // The texture form writes to memory here, and the bytes must equal the expected 8-bit
        // bitmap.
        EXPECT_TRUE(Write(Texture("sets.tm", c.name), SaveForm::Texture, written).written);
        EXPECT_EQ(written, c.bmp);

        const DecodedPicture decoded = DecodePicture(Entry(Texture("sets.tm", c.name)));
        EXPECT_FALSE(decoded.failure);
        const Picture& picture = decoded.picture;
        ASSERT_TRUE(picture.palette.has_value());
        // The expected bitmap read back through Qt becomes the reference for sides, palette and
        // indices.
        const QImage read = QImage::fromData(QByteArray::fromStdString(c.bmp), "BMP");
        ASSERT_EQ(read.format(), QImage::Format_Indexed8);
        ASSERT_EQ(QSize(picture.width, picture.height), read.size());
        // Rows of the decoded picture are padded to a multiple of four bytes, as in a bitmap.
        EXPECT_EQ(picture.stride % 4, 0);
        // All 256 entries are compared, including those beyond the two or one colours the palette
        // layouts give.
        ASSERT_EQ(read.colorCount(), 256);
        for (int i = 0; i < 256; ++i) {
            // Palette entries take four bytes each, stored blue, green, red.
            const std::uint8_t* bgr = picture.palette->data() + 4 * i;
            EXPECT_EQ(qRgb(bgr[2], bgr[1], bgr[0]), read.color(i)) << "colour " << i;
        }
        for (int y = 0; y < read.height(); ++y) {
            for (int x = 0; x < read.width(); ++x) {
                // One byte per pixel, each row starting at y * stride.
                EXPECT_EQ(picture.pixels[y * picture.stride + x], read.pixelIndex(x, y))
                    << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(session.Boxes().empty());
}

// Written or decoded, a texture fails alike: quietly for a name its set does not hold, with a
// plain notice for a set without its magic, with an error notice otherwise; nothing is shown.
TEST_F(DecodeTest, TextureFailuresComeBackWithTheirNotices) {
    session.Expand(Item("sets.tm").key());
    session.Expand(Item("broken.tm").key());
    Node& upper =
        *session.tree.Add(&Item("sets.tm"), Relation::Child,
                          std::string(kArchive) + "|sets.tm|ICE.BMP-", "ICE.bmp", images::kPicture);
    Node& inBadSet =
        *session.tree.Add(&Item("bad.tm"), Relation::Child,
                          std::string(kArchive) + "|bad.tm|sun.bmp", "sun.bmp", images::kPicture);
    struct Case {
        const char* what;
        Node* texture;
        // A case with an output path is only written, since a decode has no file to fail on.
        std::string output;  // "" for memory
        std::vector<std::string> told;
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
        std::string bytes;
        // A failed write must leave no bytes behind, whether the output was memory or a file.
        const Converted converted = Write(*c.texture, SaveForm::Texture, bytes, c.output);
        EXPECT_FALSE(converted.written);
        EXPECT_EQ(bytes, "");
        // One list of notice lines per route taken: the write always, and the decode when the case
        // uses memory; every list must match the case.
        std::vector<std::vector<std::string>> told = {Told(converted.failure)};
        if (c.output.empty()) {
            const DecodedPicture decoded = DecodePicture(Entry(*c.texture));
            EXPECT_TRUE(decoded.picture.empty());
            told.push_back(Told(decoded.failure));
        }
        for (const std::vector<std::string>& lines : told) {
            ASSERT_EQ(lines.size(), c.told.size());
            for (std::size_t i = 0; i < lines.size(); ++i)
                EXPECT_THAT(lines[i], StartsWith(c.told[i]));
        }
    }
    EXPECT_TRUE(session.Boxes().empty());
}

// The callback must hear 50 and then 100, and an image decodes with no palette, unlike a texture.
TEST_F(DecodeTest, ImageDecodesInMemoryWithProgressAndSaysWhyItCannotWithoutANotice) {
    std::vector<int> progress;
    const DecodedPicture decoded =
        DecodePicture(Entry(Item("pic.xmg")), [&](int percent) { progress.push_back(percent); });
    const Picture& picture = decoded.picture;
    ASSERT_EQ(picture.width, 4);
    EXPECT_FALSE(picture.palette.has_value());
    QImage image = Picture4x4();
    for (int i = 0; i < 16; ++i) {
        // Three bytes per pixel stored blue, green, red, each row starting at a multiple of
        // stride.
        const std::uint8_t* px = picture.pixels.data() + (i / 4) * picture.stride + 3 * (i % 4);
        EXPECT_EQ(qRgb(px[2], px[1], px[0]), image.pixel(i % 4, i / 4));
    }
    EXPECT_THAT(progress, ElementsAre(50, 100));

    // A member whose tag runs past the archive, and an archive that has gone.
    session.tree.SetTag(&Item("pic.xmg"), MemberTag(10, 1u << 30));
    const DecodedPicture pastTheEnd = DecodePicture(Entry(Item("pic.xmg")));
    EXPECT_TRUE(pastTheEnd.picture.empty());
    ASSERT_TRUE(pastTheEnd.failure);
    // Both failures carry only an error number and no notice, so a caller has nothing to show for
    // them.
    EXPECT_EQ(pastTheEnd.failure->error.number(), kMalformedFile);
    EXPECT_FALSE(pastTheEnd.failure->notice);
    std::filesystem::remove(session.dir.path() + "Art/Art.xarc");
    const DecodedPicture gone = DecodePicture(Entry(Item("pic.xmg")));
    ASSERT_TRUE(gone.failure);
    EXPECT_EQ(gone.failure->error.number(), kFileNotFound);
    EXPECT_FALSE(gone.failure->notice);
    EXPECT_TRUE(session.Boxes().empty());
}

// A picture is refused only past the limits on its side and on its pixel bytes, and the user is
// told which one it passed.
TEST(DecodePicture, TellsOfAnImageRefusedForItsSize) {
    // A standalone session holding only the two oversized pictures.
    testkit::GameSession session;
    session.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "Art"}}));
    session.Write(kArchive,
                  testkit::BuildXarc({{"long.xmg", testkit::XmgBuilder(20000, 2, {}).Build()},
                                      {"tall.xmg", testkit::XmgBuilder(1, 401441, {}).Build()}}));
    session.OpenGame();
    session.Expand(kArchive);
    const Node& tall = session.tree.Item(std::string(kArchive) + "|tall.xmg");
    const Node& wide = session.tree.Item(std::string(kArchive) + "|long.xmg");
    // 20000 × 2 stays within 65535 on each side and decodes fully.
    EXPECT_EQ(DecodePicture(LocateEntry(session.location, wide)).picture.width, 20000);
    const DecodedPicture refused = DecodePicture(LocateEntry(session.location, tall));
    EXPECT_TRUE(refused.picture.empty());
    // The height 401441 passes 65535, so the failure carries a notice naming that limit, while no
    // box is shown.
    ASSERT_TRUE(refused.failure && refused.failure->notice);
    const std::string told = NoticeLines({*refused.failure->notice})[0];
    EXPECT_THAT(told, StartsWith("Error: CnvtXmg: "));
    EXPECT_THAT(told, HasSubstr("a picture of 1 x 401441 pixels passes the limit of 65535 pixels "
                                "a side (1001)"));
    EXPECT_TRUE(session.Boxes().empty());
}

// A save to WAV converts; a stereo sound only when stereo files are on, and then in the busy
// state with the progress bar moving.
TEST_F(DecodeTest, SoundSavesAsWavAndStereoOnlyWhenAskedInTheBusyState) {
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
        const std::string path = session.dir.path() + "saved.wav";
        // Removing the file first lets exists() reflect only this case's save.
        std::filesystem::remove(path);
        const SaveResult saved = Save(c.member, "saved.wav", c.playStereo);
        // A stereo sound with stereo off is reported as NothingWritten, not as a failure, and
        // comes with no notices.
        EXPECT_EQ(saved.outcome,
                  c.expected.empty() ? SaveOutcome::NothingWritten : SaveOutcome::Written);
        EXPECT_TRUE(saved.notices.empty());
        EXPECT_EQ(std::filesystem::exists(path), !c.expected.empty());
        if (!c.expected.empty()) {
            EXPECT_EQ(ReadFile(path), c.expected);
        }
        EXPECT_EQ(session.host.waits, c.waits);
        EXPECT_EQ(session.host.progress.empty(), c.waits.empty());
    }
    EXPECT_TRUE(session.Boxes().empty());
}

// The caller hears a long conversion's progress after the progress bar (the window repaints
// then), and the save neither repaints nor lets pending input run itself.
TEST_F(DecodeTest, ASaveHandsTheProgressOfAStereoConversionToItsCaller) {
    std::vector<int> heard;
    session.host.progress.clear();
    const SaveResult saved =
        Save("duo.sn", "saved.wav", true, [&](int percent) { heard.push_back(percent); });
    EXPECT_EQ(saved.outcome, SaveOutcome::Written);
    ASSERT_FALSE(heard.empty());
    // heard is widened to doubles so it can be compared element by element with the progress the
    // bar recorded: the same values in the same order.
    EXPECT_EQ(std::vector<double>(heard.begin(), heard.end()), session.host.progress);
    // The save itself runs neither repaints nor pending input events.
    EXPECT_EQ(session.services.repaintRuns, 0);
    EXPECT_EQ(session.services.pendingEventRuns, 0);
}

TEST_F(DecodeTest, SoundFailuresAreToldOnceTheBusyStateHasEnded) {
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
        // Failures come back as notices in the result instead of boxes; waits ending in false
        // shows the busy state was left before returning.
        const SaveResult saved = Save(c.member, "out.wav", true);
        EXPECT_EQ(saved.outcome, SaveOutcome::NothingWritten);
        EXPECT_EQ(session.host.waits, c.waits);
        EXPECT_FALSE(session.host.busy);
        const std::vector<std::string> told = NoticeLines(saved.notices);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_THAT(told[0], StartsWith("Error: CnvtIsn: "));
        EXPECT_THAT(told[0], HasSubstr(c.message));
    }
    // Neither failing case leaves an out.wav behind.
    EXPECT_FALSE(std::filesystem::exists(session.dir.path() + "out.wav"));
    // A file that cannot be found gives nothing, quietly.
    std::filesystem::remove(session.dir.path() + "Art/Art.xarc");
    std::string bytes;
    // A sound written to memory after its archive is gone is neither written nor reported as a
    // failure.
    const Converted converted = Write(Item("mono.isn"), SaveForm::Sound, bytes);
    EXPECT_FALSE(converted.written);
    EXPECT_FALSE(converted.failure);
    EXPECT_TRUE(session.Boxes().empty());
}

TEST_F(DecodeTest, LooseSoundIsTheWholeFileAndItsIconAgreesWithItsHeader) {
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
        // The keys run loose1.iss to loose4.iss, one file per case.
        std::string key = "Art\\xarc\\loose" + std::to_string(++n) + ".iss";
        session.Write(key, c.entry);
        Node* node =
            session.tree.Add(nullptr, Relation::Child, key, "Caption text", images::kSound);
        // A caption tag instead of a MemberTag makes the whole loose file the entry.
        session.tree.SetTag(node, "Caption text");
        // The stereo flag read through the node must match the header parsed from the same bytes.
        EXPECT_EQ(IsStereo(session.location, *node).value(), c.stereo) << key;
        EXPECT_EQ(SoundHeader::Parse(testkit::EntryOf(c.entry)).stereo(), c.stereo) << key;
        std::string bytes;
        // Each loose sound, stereo or not, must be written in the sound form to memory.
        EXPECT_TRUE(Write(*node, SaveForm::Sound, bytes).written) << key;
    }
    EXPECT_TRUE(session.Boxes().empty());
}

}  // namespace
}  // namespace orvane
