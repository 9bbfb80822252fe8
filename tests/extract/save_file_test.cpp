// Saving the entry behind one node: the form each kind of entry takes for each target, the
// errors, and what a failed write leaves behind.
#include "extract/save_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QImage>
#include <csignal>
#include <filesystem>

#include "base/member_tag.h"
#include "gamedata/node_names.h"
#include "platform/common_dialogs.h"
#include "testkit/expectations.h"
#include "testkit/game_dir.h"
#include "testkit/game_session.h"
#include "testkit/notice_lines.h"
#include "testkit/scoped_env.h"
#include "testkit/sound_writer.h"
#include "testkit/tm_writer.h"
#include "testkit/xmg_writer.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using ::testing::StartsWith;
using testkit::Member;
using testkit::TmPaletteLayout;

namespace fs = std::filesystem;
using testkit::ReadFile;

const char* const kArchive = "Art\\Art.xarc";

QImage Picture4x4() {
    QImage image(4, 4, QImage::Format_RGB32);
    for (int i = 0; i < 16; ++i) image.setPixel(i % 4, i / 4, qRgb(i * 16, 255 - i, i));
    return image;
}

std::string Picture4x4Bmp() {
    std::vector<std::array<std::uint8_t, 3>> pixels;
    QImage image = Picture4x4();
    for (int i = 0; i < 16; ++i) {
        QRgb p = image.pixel(i % 4, i / 4);
        pixels.push_back({static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                          static_cast<std::uint8_t>(qBlue(p))});
    }
    return expect::Bmp24(4, 4, pixels);
}

const TmPaletteLayout kPalette{{{200, 100, 50}, {20, 10, 5}},
                               {{"sun.bmp", 3, 2, "\0\1\0\1\0\1"s}, {"ice.dds", 1, 3, "\1\0\1"s}},
                               {}};

std::string PcmData() {
    return testkit::PcmBytes({0, 1000, -1000, 32767, -32768, 5});
}

// A game with one folder "Art" whose archive holds one entry of each kind, read into the tree
// as the user opens it, and a folder to save into.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        members = {
            {"note.txt", "raw text bytes\n"},
            {"pic.xmg", testkit::EncodeXmg(Picture4x4(), {0, 0, 0})},
            {"sets.tm", testkit::BuildTm(1, {kPalette})},
            {"mono.isn", testkit::BuildPcmSoundEntry(testkit::SoundLayout("0", "1", PcmData()))},
            {"duo.iss", testkit::BuildPcmSoundEntry(testkit::SoundLayout("1", "1", PcmData()))},
            {"data.bin", "\0\1\2\3"s},
            {"inner.xarc", "not the whole archive"},
        };
        archive = testkit::BuildXarc(members);
        session.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "Art"}}));
        session.Write(kArchive, archive);
        session.Write("Art/xarc/loose.dat", "a loose file");
        session.OpenGame();
        session.Expand(kArchive);
        session.Expand(Key("sets.tm"));
        Node* folder = &session.tree.Item(kArchive);
        Node* record = session.tree.Add(folder, Relation::Child, Key("Record.txt"), "Record.txt",
                                        images::kText);
        session.tree.SetTag(record, "Line one\r\nLine two");
        session.tree.Add(folder, Relation::Child, "Art\\xarc\\loose.dat", "loose.dat");
        out = session.dir.MakeDir("out");
    }

    static std::string Key(const std::string& member) {
        return std::string(kArchive) + "|" + member;
    }
    Node& Item(const std::string& key) { return session.tree.Item(key); }
    // Saves the node; what it has to say is kept in told.
    SaveOutcome Save(const Node& node, std::string& target, bool stereo = true) {
        SaveResult saved = SaveFile(session.browser, node, target, {.playStereoFiles = stereo});
        Keep(saved.notices);
        return saved.outcome;
    }
    SaveOutcome Save(const std::string& key, std::string& target, bool stereo = true) {
        return Save(Item(key), target, stereo);
    }
    std::optional<std::string> SaveBytes(const std::string& key, const std::string& name,
                                         bool stereo = true) {
        SavedBytes saved =
            SaveFileBytes(session.browser, Item(key), name, {.playStereoFiles = stereo});
        Keep(saved.notices);
        return saved.bytes;
    }
    // "&Save As..." as the window runs it: the dialog proposes the name, the node is saved at
    // the path chosen; nothing when the dialog was cancelled.
    std::optional<SaveOutcome> SaveAs(const Node& node) {
        std::optional<std::string> path = AskSavePath(session.services, ProposedSaveName(node));
        if (!path) return std::nullopt;
        return Save(node, *path);
    }
    void Keep(const std::vector<Notice>& notices) {
        for (const std::string& line : testkit::NoticeLines(notices)) told.push_back(line);
    }

    testkit::ScopedEnvironment env;
    testkit::GameSession session;
    std::vector<Member> members;
    std::string archive;
    std::string out;
    std::vector<std::string> told;  // what the saves had to say, as box lines
};

TEST_F(SaveFileTest, WritesEachKindOfEntryInTheFormItsTargetAsks) {
    struct Case {
        std::string key;
        std::string target;
        std::string expected;
        std::string writtenAs;  // the name the file ends up with, when not the target
    };
    const std::vector<Case> cases = {
        {Key("Record.txt"), "record.txt", "Line one\r\nLine two\r\n", ""},
        {Key("note.txt"), "member.txt", "raw text bytes\n", ""},
        {Key("pic.xmg"), "pic.bmp", Picture4x4Bmp(), ""},
        {Key("pic.xmg"), "PIC.BMP", Picture4x4Bmp(), ""},
        {Key("pic.xmg"), "pic.xmg", members[1].data, ""},
        {Key("sets.tm|sun.bmp"), "sun.bmp", expect::Bmp8(3, 2, kPalette.colours, "\0\1\0\1\0\1"s),
         ""},
        {Key("sets.tm|ice.dds"), "ice.gif", expect::Bmp8(1, 3, kPalette.colours, "\1\0\1"s), ""},
        {Key("mono.isn"), "mono.wav", expect::PcmWav(1, 44100, PcmData()), ""},
        {Key("mono.isn"), "mono.isn", members[3].data, ""},
        {Key("data.bin"), "data.bin", "\0\1\2\3"s, ""},
        {Key("inner.xarc"), "inner", "not the whole archive", ""},
        {Key("sets.tm"), "sets.tm", members[2].data, ""},
        {kArchive, "copy", archive, "copy.xarc"},
        {kArchive, "copy.XARC", archive, ""},
        {"Art\\xarc\\loose.dat", "loose.dat", "a loose file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " as " + c.target);
        std::string target = out + c.target;
        EXPECT_EQ(Save(c.key, target), SaveOutcome::Written);
        const std::string written = out + (c.writtenAs.empty() ? c.target : c.writtenAs);
        EXPECT_EQ(target, written);  // the caller sees the name that was written
        EXPECT_EQ(ReadFile(written), c.expected);
        fs::remove(written);
        // Kept in memory, the same bytes.
        EXPECT_EQ(SaveBytes(c.key, c.target), c.expected);
    }
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(session.Boxes().empty());
    EXPECT_TRUE(fs::is_empty(out));
}

// Read back by Qt's own PNG reader: the pixels and, for a texture, the 256 colours of the BMP
// the same entry saves as (libpng and identify read them in the converter tests).
TEST_F(SaveFileTest, APictureSavedUnderAPngNameIsAPngOfItsBmp) {
    const struct {
        std::string key, target, bmp;
        bool indexed;
    } cases[] = {
        {Key("sets.tm|sun.bmp"), "sun.png", expect::Bmp8(3, 2, kPalette.colours, "\0\1\0\1\0\1"s),
         true},
        {Key("sets.tm|ice.dds"), "ice.PNG", expect::Bmp8(1, 3, kPalette.colours, "\1\0\1"s), true},
        {Key("pic.xmg"), "pic.png", Picture4x4Bmp(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        std::string target = out + c.target;
        ASSERT_EQ(Save(c.key, target), SaveOutcome::Written);
        const std::string png = ReadFile(target);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(SaveBytes(c.key, c.target), png);
        const QImage got = QImage::fromData(QByteArray::fromStdString(png), "PNG");
        const QImage want = QImage::fromData(QByteArray::fromStdString(c.bmp), "BMP");
        ASSERT_FALSE(got.isNull());
        ASSERT_EQ(got.size(), want.size());
        EXPECT_EQ(got.format() == QImage::Format_Indexed8, c.indexed);
        if (c.indexed) {
            EXPECT_EQ(got.colorTable().size(), 256);
            EXPECT_EQ(got.colorTable(), want.colorTable());
        }
        for (int y = 0; y < want.height(); ++y) {
            for (int x = 0; x < want.width(); ++x) {
                EXPECT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;
                if (c.indexed) {
                    EXPECT_EQ(got.pixelIndex(x, y), want.pixelIndex(x, y));
                }
            }
        }
    }
    EXPECT_TRUE(told.empty());
}

// Pictures as PNG in place of BMP: ".bmp" becomes ".png"; a texture, which is always converted,
// gets ".png" after another name; an image so named and any other entry keep their names.
TEST_F(SaveFileTest, PngSaveNamesAPictureAsItsPng) {
    Node& texture = Item(Key("sets.tm|sun.bmp"));
    const struct {
        Node* node;
        std::string name, png;
    } cases[] = {
        {&texture, "sun.bmp", "sun.png"},
        {&texture, "SUN.BMP", "SUN.png"},
        {&texture, "sun.png", "sun.png"},
        {&texture, "ice.dds", "ice.dds.png"},
        {&texture, "sun", "sun.png"},
        {&texture, ".bmp", ".bmp.png"},
        {&Item(Key("pic.xmg")), "pic.bmp", "pic.png"},
        {&Item(Key("pic.xmg")), "pic.xmg", "pic.xmg"},
        {&Item(Key("mono.isn")), "mono.bmp", "mono.bmp"},
        {&Item(Key("note.txt")), "note.bmp", "note.bmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(PngSaveName(*c.node, c.name), c.png) << c.name;
}

TEST_F(SaveFileTest, ReplacesAnExistingFile) {
    std::string target = session.dir.Write("out/data.bin", "an older and longer file");
    EXPECT_EQ(Save(Key("data.bin"), target), SaveOutcome::Written);
    EXPECT_EQ(ReadFile(target), "\0\1\2\3"s);
}

TEST_F(SaveFileTest, AStereoSoundWhileStereoFilesAreOffWritesNothingAndIsNoError) {
    std::string target = out + "duo.wav";
    EXPECT_EQ(Save(Key("duo.iss"), target, /*stereo=*/false), SaveOutcome::NothingWritten);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(SaveBytes(Key("duo.iss"), "duo.wav", /*stereo=*/false), std::nullopt);
    EXPECT_TRUE(told.empty());
}

TEST_F(SaveFileTest, ErrorsAreToldUnderSaveFileAndLeaveNoFile) {
    Node* folder = &Item(kArchive);
    session.tree.Add(folder, Relation::Child, Key("xrc#3"), "record");
    session.tree.SetTag(&Item(Key("xrc#3")), "\x05\x00 data"s);
    session.tree.SetTag(&Item(Key("data.bin")), MemberTag(archive.size() - 2, 4));
    session.tree.Add(nullptr, Relation::Child, "Gone\\Gone.xarc|a.txt", "a.txt");
    struct Case {
        std::string key;
        std::string target;
        std::string box;
    };
    const std::vector<Case> cases = {
        {"Gone\\Gone.xarc|a.txt", "a.txt",
         "Error: SaveFile: File not found: " + session.dir.path() + "Gone/Gone.xarc (53)"},
        {Key("xrc#3"), "record", "Error: SaveFile: Not an archive member: Art\\Art.xarc|xrc#3 (5)"},
        {Key("data.bin"), "data.bin",
         "Error: SaveFile: " + session.dir.path() + "Art/Art.xarc at offset " +
             std::to_string(archive.size() - 2)},
        {Key("note.txt"), "no/such/folder/note.txt", "Error: SaveFile: Cannot write " + out},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        told.clear();
        std::string target = out + c.target;
        EXPECT_EQ(Save(c.key, target), SaveOutcome::Failed);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_THAT(told[0], StartsWith(c.box));
        if (c.target.find('/') != std::string::npos) continue;  // memory has no folders to miss
        told.clear();
        EXPECT_EQ(SaveBytes(c.key, c.target), std::nullopt);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_THAT(told[0], StartsWith(c.box));
    }
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_TRUE(session.Boxes().empty()) << "a save shows nothing itself";
}

// A write that fails half-way (here: the file size limit) leaves the earlier file as it was and
// no partial file beside it.
TEST_F(SaveFileTest, AWriteThatFailsHalfWayLeavesTheEarlierFileWhole) {
    std::string target = session.dir.Write("out/pic.bmp", "the earlier file");
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 20;
    setrlimit(RLIMIT_FSIZE, &small);
    SaveOutcome outcome = Save(Key("pic.xmg"), target);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(outcome, SaveOutcome::Failed);
    EXPECT_EQ(ReadFile(target), "the earlier file");
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], StartsWith("Error: SaveFile: Cannot write " + target));
}

// The window's Save As proposes this name to the save-file dialog and saves at the chosen path.
TEST_F(SaveFileTest, ProposesTheSafeCaptionAndSavesWhereTheUserChose) {
    session.tree.SetText(&Item(Key("data.bin")), "a/b:c.bin");
    session.services.AnswerSaveWith(out + "chosen.bin");
    EXPECT_EQ(SaveAs(Item(Key("data.bin"))), SaveOutcome::Written);
    EXPECT_EQ(ReadFile(out + "chosen.bin"), "\0\1\2\3"s);

    session.services.AnswerSaveWith(out + "Art copy");
    EXPECT_EQ(SaveAs(Item(kArchive)), SaveOutcome::Written);
    EXPECT_EQ(ReadFile(out + "Art copy.xarc"), archive);

    // A cancel saves nothing.
    EXPECT_EQ(SaveAs(Item(Key("pic.xmg"))), std::nullopt);
    EXPECT_EQ(SaveAs(Item(Key("inner.xarc"))), std::nullopt);
    EXPECT_EQ(session.services.ProposedNames(),
              (std::vector<std::string>{"a-b-c.bin", "Art.xarc", "pic.bmp", "inner.xarc"}));
    EXPECT_TRUE(session.Boxes().empty());
}

// A caption without an extension (a record's name in script mode) is proposed with the one of
// what the entry is saved as, so that the save a user merely confirms gives a file players and
// image tools open.
TEST_F(SaveFileTest, SaveAsProposesTheConvertedFormForACaptionWithoutExtension) {
    Node& texture = *Item(Key("sets.tm")).child();
    struct Case {
        Node* node;
        std::string caption;
        std::string proposed;
    };
    const std::vector<Case> cases = {
        {&Item(Key("mono.isn")), "Rain", "Rain.wav"},
        {&Item(Key("duo.iss")), "Rain.isn", "Rain.isn"},  // a name the caption gives is kept
        {&Item(Key("pic.xmg")), "Logo", "Logo.bmp"},
        {&texture, "sun", "sun.bmp"},
        {&Item(Key("Record.txt")), "Story", "Story.txt"},
        {&Item(Key("note.txt")), "Note", "Note.txt"},
        {&Item(Key("mono.isn")), ".rain", ".rain.wav"},  // the leading dot is the name's
        {&Item(Key("data.bin")), "data", "data"},        // stored bytes have no form to name
    };
    for (const Case& c : cases) {
        session.tree.SetText(c.node, c.caption);
        EXPECT_EQ(ProposedSaveName(*c.node), c.proposed) << c.caption;
    }

    // Confirming the proposal for a sound writes a WAV file.
    session.tree.SetText(&Item(Key("mono.isn")), "Rain");
    session.services.saveFolder = out + "/";
    EXPECT_EQ(SaveAs(Item(Key("mono.isn"))), SaveOutcome::Written);
    EXPECT_EQ(ReadFile(out + "/Rain.wav"), expect::PcmWav(1, 44100, PcmData()));
}

}  // namespace
}  // namespace orvane
