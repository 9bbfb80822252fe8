// orvane-tool convert on many generated entries: its BMP and WAV files compared byte for byte
// with what the formats say, its pictures by their pixels, its WAV files read by sox, and its
// exit status and messages when nothing can be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "convert/picture_files.h"
#include "testkit/archives.h"
#include "testkit/demo_game.h"
#include "testkit/expectations.h"
#include "testkit/game_dir.h"
#include "testkit/machine_needs.h"
#include "testkit/sound_writer.h"
#include "testkit/tm_writer.h"
#include "testkit/xmg_writer.h"

namespace orvane {
namespace {

using ::testing::HasSubstr;
using testkit::GameDir;
using testkit::Member;

// exitCode stays -1 unless the process exited normally, so a crash can never match an expected 0,
// 1 or 2.
struct ToolRun {
    int exitCode = -1;
    std::string err;
};

// Runs the tool's convert command with the given arguments and waits up to 60 seconds. A timeout
// records a failure but still returns whatever was captured on stderr.
ToolRun RunTool(const std::vector<std::string>& args) {
    QProcess tool;
    QStringList list{"convert"};
    for (const std::string& a : args) list << QString::fromStdString(a);
    tool.start(ORVANE_TOOL, list);
    if (!tool.waitForFinished(60000)) ADD_FAILURE() << "orvane-tool did not finish";
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            tool.readAllStandardError().toStdString()};
}

// The file is read in binary, so BMP and WAV bytes compare exactly. A file that does not exist
// reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What one generated entry must become: exact bytes, or the pixels of a picture.
struct Expected {
    // The tool's node key: the archive path, '|' and the member name, and for a texture a further
    // '|' and the texture name.
    std::string key;
    // The exact expected output. It stays empty for XMG pictures, which are compared by their
    // pixels instead.
    std::string bytes;
    // Null for every entry except an XMG picture. The tests use isNull to choose between comparing
    // bytes and comparing pixels.
    QImage image;
    // For WAV files: what sox must read.
    int rate = 0, channels = 0;
    long samples = -1;  // -1: not checked (a partial last ADPCM block)
};

// A generated game: one archive of texture sets, images and sounds, and loose files.
class GeneratedGame {
public:
    // The archive is written from members_ only after every member has been added, so the loose
    // entries added afterwards go straight to disk. Kinds 3 and 5 give loose3.sn (ADPCM stereo)
    // and loose5.iss (PCM stereo). All randomness comes from gen_, so a given seed always builds
    // the same game.
    explicit GeneratedGame(unsigned seed) : gen_(seed) {
        for (int i = 0; i < 6; ++i) AddTextureSet(i);
        for (int i = 0; i < 8; ++i) AddImage("img" + std::to_string(i) + ".xmg", true);
        for (int i = 0; i < 12; ++i) AddSound("snd" + std::to_string(i), i, true);
        // It adds no Expected entry, because it only has to sit in the archive.
        members_.push_back({"notes.txt", "not convertible"});
        dir.Write("Gen\\Gen.xarc", testkit::BuildXarc(members_));
        AddImage("loose.xmg", false);
        AddSound("loose", 3, false);
        AddSound("loose", 5, false);
    }

    GameDir dir;
    std::vector<Expected> expected;

private:
    // Both bounds are inclusive.
    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    std::string RandomBytes(std::size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(Rand(0, 255));
        return s;
    }

    // A set has one to three palettes, each with 0 to 256 colours, a few random trailing bytes and
    // 0 to 3 textures. Textures are numbered t0, t1 and so on across all palettes, so every name
    // is unique within the .tm. Each expected BMP uses the colours of its own palette.
    void AddTextureSet(int set) {
        std::vector<testkit::TmPaletteLayout> palettes(Rand(1, 3));
        int serial = 0;
        for (auto& palette : palettes) {
            palette.colours.resize(Rand(0, 256));
            for (auto& c : palette.colours) {
                c = {static_cast<std::int16_t>(Rand(0, 255)),
                     static_cast<std::int16_t>(Rand(0, 255)),
                     static_cast<std::int16_t>(Rand(0, 255))};
            }
            palette.bodyTail = RandomBytes(Rand(0, 5));
            for (int t = Rand(0, 3); t > 0; --t) {
                // Widths from 1 to 37 cover every row padding. One pixel byte is drawn per pixel.
                int w = Rand(1, 37), h = Rand(1, 23);
                palette.textures.push_back({"t" + std::to_string(serial++) + ".bmp", w, h,
                                            RandomBytes(static_cast<std::size_t>(w * h))});
            }
        }
        std::string name = "set" + std::to_string(set) + ".tm";
        members_.push_back({name, testkit::BuildTm(Rand(1, 3), palettes)});
        for (const auto& palette : palettes) {
            for (const auto& t : palette.textures) {
                Expected e;
                e.key = "Gen\\Gen.xarc|" + name + "|" + t.name;
                e.bytes = expect::Bmp8(t.width, t.height, palette.colours, t.pixels);
                expected.push_back(e);
            }
        }
    }

    // Each picture is 1–70 by 1–50 pixels. The red channel of the fill colour is random, while
    // green and blue are fixed.
    void AddImage(const std::string& name, bool member) {
        const int w = Rand(1, 70), h = Rand(1, 50);
        const testkit::Rgb fill{static_cast<std::uint8_t>(Rand(0, 255)), 40, 90};
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int g = Rand(20, 200);
                // Diagonal bands 8 pixels wide and 6 high cycle through flat fill, a warm grey and
                // noise. For example x=10 and y=7 give (1+1)%3=2, which is noise.
                switch ((x / 8 + y / 6) % 3) {
                    case 0:
                        image.setPixel(x, y, qRgb(fill.r, fill.g, fill.b));
                        break;
                    case 1:
                        // g lies between 20 and 200, so red stays between 60 and 240 and blue
                        // between 5 and 185, always inside 0 to 255.
                        image.setPixel(x, y, qRgb(g + 40, g, g - 15));
                        break;
                    default:
                        image.setPixel(x, y, qRgb(Rand(0, 255), g, Rand(0, 255)));
                        break;
                }
            }
        }
        std::string entry = testkit::EncodeXmg(image, fill);
        std::string key = "Gen\\Gen.xarc|" + name;
        // A member is keyed through the archive. A loose picture sits directly in the Gen folder,
        // as in "Gen\\loose.xmg", and is written at once under that key.
        if (member) {
            members_.push_back({name, entry});
        } else {
            key = "Gen\\" + name;
            dir.Write(key, entry);
        }
        Expected e;
        e.key = key;
        e.image = image;
        expected.push_back(e);
    }

    // Sound entries of every kind in turn: PCM mono and stereo, ADPCM mono and stereo.
    void AddSound(const std::string& stem, int kind, bool member) {
        // Odd kinds are stereo. kind%4 below 2 picks PCM, otherwise ADPCM, so kinds 0 to 3 run PCM
        // mono, PCM stereo, ADPCM mono, ADPCM stereo, and the cycle repeats.
        const bool stereo = kind % 2 == 1;
        const std::string rateFlag = Rand(0, 1) ? "1" : "0";
        const int rate = rateFlag == "1" ? 44100 : 22050;
        const int channels = stereo ? 2 : 1;
        Expected e;
        e.rate = rate;
        e.channels = channels;
        std::string entry, ext;
        if (kind % 4 < 2) {
            // PCM data is 1 to 3000 whole frames of two bytes per channel, so samples is simply
            // size/(2*channels). For example, 800 bytes of stereo give 200 samples.
            std::string data = RandomBytes(static_cast<std::size_t>(2 * channels * Rand(1, 3000)));
            entry = testkit::BuildPcmSoundEntry(
                testkit::SoundLayout(stereo ? "1" : "0", rateFlag, data));
            e.bytes = expect::PcmWav(static_cast<std::uint16_t>(channels), rate, data);
            e.samples = static_cast<long>(data.size()) / (2 * channels);
            ext = stereo ? ".iss" : ".isn";
        } else {
            // The conditional binds more loosely than <<. Stereo blocks are therefore always 2048
            // bytes, and mono blocks are 256, 512, 1024 or 2048.
            const int block = stereo ? 2048 : 256 << Rand(0, 3);
            const int blocks = Rand(1, 4);
            // Stereo data also ends inside a block.
            const std::size_t length =
                static_cast<std::size_t>(block * blocks) - (stereo ? Rand(0, 2000) : 0);
            std::string data = RandomBytes(length);
            // Mono 256-byte blocks give 505 samples, and stereo 2048-byte blocks give 2041. The
            // declared count is up to 100 less than the blocks could hold.
            const int perBlock = block * 2 / channels - 7;
            const std::string count = std::to_string(perBlock * blocks - Rand(0, 100));
            entry = testkit::BuildAdpcmSoundEntry(
                testkit::SoundLayout(stereo ? "1" : "0", rateFlag, data)
                    .BlockSize(std::to_string(block))
                    .SampleCount(count));
            // The byte rate is block*rate/perBlock, computed in 64 bits. For a mono 256-byte block
            // at 22050 Hz this is 5644800/505, truncated to 11177.
            expect::Adpcm format{
                static_cast<std::uint16_t>(channels),
                static_cast<std::uint32_t>(rate),
                static_cast<std::uint16_t>(block),
                static_cast<std::uint16_t>(perBlock),
                static_cast<std::uint32_t>(std::uint64_t{1} * block * rate / perBlock),
                static_cast<std::uint32_t>(std::stoul(count)),
                static_cast<std::uint32_t>(length)};
            e.bytes = expect::AdpcmWav(format, stereo ? expect::StereoBlocks(data) : data);
            // The sample count is checked only when the data fills whole blocks. Otherwise samples
            // stays at -1 and soxi's count is not compared.
            if (length % block == 0) e.samples = static_cast<long>(perBlock) * blocks;
            ext = stereo ? ".sn" : ".ssn";
        }
        const std::string name = stem + std::to_string(kind) + ext;
        if (member) {
            members_.push_back({name, entry});
            e.key = "Gen\\Gen.xarc|" + name;
        } else {
            // Loose sounds sit in the xarc subfolder, as in "Gen\\xarc\\loose3.sn", unlike loose
            // pictures.
            e.key = "Gen\\xarc\\" + name;
            dir.Write(e.key, entry);
        }
        expected.push_back(e);
    }

    std::mt19937 gen_;
    std::vector<Member> members_;
};

// Returns soxi's trimmed stdout for one option. If soxi fails, the output is empty and the
// comparison that follows fails.
std::string Soxi(const char* option, const std::string& path) {
    QProcess soxi;
    soxi.start("soxi", {option, QString::fromStdString(path)});
    soxi.waitForFinished(30000);
    return soxi.readAllStandardOutput().trimmed().toStdString();
}

bool HaveSoxi() {
    return !QStandardPaths::findExecutable("soxi").isEmpty();
}

// Offset 28 of a BMP is its bits-per-pixel field, which must say 24. Alpha is masked off before
// comparing, and the ASSERT stops at the first wrong pixel instead of reporting thousands.
void ExpectPixels(const std::string& path, const QImage& want) {
    const std::string bmp = ReadFile(path);
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp[28], 24) << "bits per pixel";
    QImage got(QString::fromStdString(path));
    ASSERT_EQ(got.size(), want.size());
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            ASSERT_EQ(got.pixel(x, y) & 0xFFFFFF, want.pixel(x, y) & 0xFFFFFF) << x << "," << y;
        }
    }
}

// Each entry is converted into its own numbered file, and a successful run must write nothing to
// stderr. Texture and sound bytes must match exactly, while pictures are compared by their pixels.
TEST(ConvertTool, GeneratedEntriesConvertToWhatTheirFormatsSay) {
    for (unsigned seed : {1u, 2u, 3u}) {
        GeneratedGame game(seed);
        // Nine pictures and fourteen sounds alone make 23 entries, so this fails only if the
        // generator stopped adding entries.
        ASSERT_GT(game.expected.size(), 20u);
        GameDir out;
        int n = 0;
        for (const Expected& e : game.expected) {
            SCOPED_TRACE(e.key + " (seed " + std::to_string(seed) + ")");
            const std::string path = out.path() + std::to_string(++n) + (e.rate ? ".wav" : ".bmp");
            ToolRun run = RunTool({"--game", game.dir.path(), e.key, path});
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err, "");
            if (e.image.isNull()) {
                // EXPECT_TRUE on == keeps a mismatch from printing the whole binary file.
                EXPECT_TRUE(ReadFile(path) == e.bytes) << "output differs";
            } else {
                ExpectPixels(path, e.image);
            }
            // The sox checks run only when soxi is found, and the end of the test reports when
            // they were left out.
            if (e.rate != 0 && HaveSoxi()) {
                EXPECT_EQ(Soxi("-r", path), std::to_string(e.rate));
                EXPECT_EQ(Soxi("-c", path), std::to_string(e.channels));
                if (e.samples >= 0) {
                    EXPECT_EQ(Soxi("-s", path), std::to_string(e.samples));
                }
            }
        }
    }
    if (!HaveSoxi()) SKIP_OR_FAIL_IN_CI("soxi is not installed: WAV files were not read by sox");
}

// What identify makes of a file: its format, sides, PNG colour type and storage class.
std::string Identify(const std::string& path) {
    QProcess identify;
    identify.start("identify", {"-format", "%m %w %h %[png:IHDR.color-type-orig] %r",
                                QString::fromStdString(path)});
    identify.waitForFinished(30000);
    return identify.readAllStandardOutput().trimmed().toStdString();
}

bool HaveIdentify() {
    return !QStandardPaths::findExecutable("identify").isEmpty();
}

// Each picture is converted twice, to BMP and to PNG. Both files are read back with the
// picture_files readers and must agree in sides, palette and pixels. Textures must become palette
// PNGs and XMG pictures RGB PNGs.
TEST(ConvertTool, PicturesAsPngDecodeToThePixelsAndPaletteOfTheirBmp) {
    using picturetest::FilePicture;
    for (unsigned seed : {1u, 2u}) {
        GeneratedGame game(seed);
        GameDir out;
        int n = 0;
        for (const Expected& e : game.expected) {
            // Sounds have no PNG form and are skipped.
            if (e.rate != 0) continue;
            SCOPED_TRACE(e.key + " (seed " + std::to_string(seed) + ")");
            const bool texture = e.image.isNull();
            const std::string stem = out.path() + std::to_string(++n);
            ASSERT_EQ(RunTool({"--game", game.dir.path(), e.key, stem + ".bmp"}).exitCode, 0);
            const ToolRun run =
                RunTool({"--game", game.dir.path(), "--format", "png", e.key, stem + ".png"});
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err, "");
            const FilePicture bmp = picturetest::ReadBmp(ReadFile(stem + ".bmp"));
            const FilePicture png = picturetest::ReadPng(ReadFile(stem + ".png"));
            ASSERT_TRUE(bmp.ok);
            ASSERT_TRUE(png.ok) << "libpng cannot read the PNG";
            EXPECT_EQ(png.pngColourType, texture ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB);
            EXPECT_EQ(png.width, bmp.width);
            EXPECT_EQ(png.height, bmp.height);
            // A texture keeps all 256 colours of its BMP, also those no pixel uses.
            EXPECT_EQ(png.palette.size(), texture ? 256u : 0u);
            EXPECT_EQ(png.palette, bmp.palette);
            EXPECT_TRUE(png.pixels == bmp.pixels) << "pixels differ";
            if (HaveIdentify()) {
                const std::string sides =
                    std::to_string(bmp.width) + " " + std::to_string(bmp.height);
                EXPECT_THAT(Identify(stem + ".png"),
                            ::testing::StartsWith("PNG " + sides +
                                                  (texture ? " 3 PseudoClass" : " 2 DirectClass")));
            }
        }
    }
    if (!HaveIdentify())
        SKIP_OR_FAIL_IN_CI("identify is not installed: PNG files were not read by it");
}

// Every failure must exit with 1, or with 2 for a wrong command line. Each message must start its
// stderr line, and the target file must never be created.
TEST(ConvertTool, NothingToWriteExitsWithOneAndSaysWhy) {
    GameDir game;
    // A stereo ADPCM sound, which --no-stereo leaves with nothing to write.
    std::string sound =
        testkit::BuildAdpcmSoundEntry(testkit::SoundLayout("1", "1", std::string(2048, '\x11')));
    game.Write("Gen\\Gen.xarc",
               testkit::BuildXarc({{"duo.sn", sound},
                                   {"bad.tm", "BIFX" + testkit::BuildTm(1, {}).substr(4)},
                                   {"set.tm", testkit::BuildTm(1, {})},
                                   {"odd.isn", "Sound" + std::string(150, '-')},
                                   {"notes.txt", "text"}}));
    game.Write("Gen\\xarc\\pic.xmg", testkit::XmgBuilder(0, 0, {}).Build());
    GameDir out;
    const std::string target = out.path() + "out";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> lines;  // stderr, line by line
    };
    // Lines are compared by prefix, so messages may carry more text, but the number of lines must
    // match exactly.
    const std::vector<Case> cases = {
        {{"--no-stereo", "Gen\\Gen.xarc|duo.sn", target},
         1,
         {"orvane-tool: Gen\\Gen.xarc|duo.sn gave nothing to write"}},
        {{"Gen\\Gen.xarc|bad.tm|a.bmp", target},
         1,
         {"OpenTm: invalid .tm file",
          "orvane-tool: no node has the key Gen\\Gen.xarc|bad.tm|a.bmp"}},
        {{"Gen\\Gen.xarc|set.tm|a.bmp", target},
         1,
         {"orvane-tool: no node has the key Gen\\Gen.xarc|set.tm|a.bmp"}},
        {{"Lost\\Lost.xarc|a.isn", target},
         1,
         {"OpenXarc: File not Found: " + game.path() + "Lost/Lost.xarc",
          "orvane-tool: no node has the key Lost\\Lost.xarc|a.isn"}},
        {{"Gen\\Gen.xarc|odd.isn", target},
         1,
         {"Error: CnvtIsn: ", "orvane-tool: Gen\\Gen.xarc|odd.isn gave nothing to write"}},
        {{"Gen\\Gen.xarc|duo.sn", out.path() + "missing/folder.wav"},
         1,
         {"Error: CnvtIsn: Cannot write", "orvane-tool: Gen\\Gen.xarc|duo.sn gave nothing"}},
        {{"Gen\\xarc\\pic.xmg", target}, 1, {"orvane-tool: Gen\\xarc\\pic.xmg gave nothing"}},
        {{"--format", "png", "Gen\\xarc\\pic.xmg", target},
         1,
         {"orvane-tool: Gen\\xarc\\pic.xmg gave nothing"}},
        {{"--format", "gif", "Gen\\xarc\\pic.xmg", target},
         2,
         {"orvane-tool: unknown format gif (bmp, png)", "usage: orvane-tool convert"}},
        {{"Gen\\Gen.xarc|notes.txt", target},
         1,
         {"orvane-tool: no converter for Gen\\Gen.xarc|notes.txt"}},
        {{"Gen\\Gen.xarc|duo.sn"}, 2, {"usage: orvane-tool convert"}},
    };
    for (const Case& c : cases) {
        // The key is the next-to-last argument, or the only one in the case that gives no target.
        SCOPED_TRACE(c.args[c.args.size() > 1 ? c.args.size() - 2 : 0]);
        std::vector<std::string> args = {"--game", game.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun run = RunTool(args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        std::vector<std::string> lines;
        std::stringstream err(run.err);
        for (std::string line; std::getline(err, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), c.lines.size()) << run.err;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_THAT(lines[i], ::testing::StartsWith(c.lines[i]));
        }
        // No failing case may leave a file behind at the target path.
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

// Each media key of the demo game must convert with exit code 0. Pictures must load with QImage,
// and sounds must last one to three seconds when soxi is available.
TEST(ConvertTool, EveryMediaEntryOfTheDemoGameConverts) {
    GameDir game;
    testkit::WriteDemoGame(game.path());
    const std::vector<std::string> keys = {
        "Static\\Static.xarc|menu.isn",
        "Static\\Static.xarc|logo.xmg",
        "Static\\xarc\\click.iss",
        "Intro\\Intro.xarc|theme.isn",
        "Intro\\Intro.xarc|duet.sn",
        "Intro\\Intro.xarc|title.xmg",
        "Intro\\Intro.xarc|scene.XMG",
        "Intro\\xarc\\hello.iss",
        "1A\\1A.xarc|sky.xmg",
        "26\\xarc\\rain.iss",
        "Intro\\Intro.xarc|knight.tm|armour.bmp",
        "Intro\\Intro.xarc|knight.tm|helmet.bmp",
        "Intro\\Intro.xarc|knight.tm|cloak.bmp",
        "Intro\\Intro.xarc|knight.tm|crest.bmp",
        "Intro\\Intro.xarc|walls.tm|bricks.bmp",
        "Intro\\Intro.xarc|walls.tm|stones.bmp",
        "Intro\\Intro.xarc|walls.tm|moss.bmp",
    };
    GameDir out;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        // Keys without a picture extension are treated as sounds, and upper-case ".XMG" must count
        // as a picture too.
        const bool sound = key.find(".xmg") == std::string::npos &&
                           key.find(".XMG") == std::string::npos &&
                           key.find(".bmp") == std::string::npos;
        const std::string path = out.path() + "out" + (sound ? ".wav" : ".bmp");
        ToolRun run = RunTool({"--game", game.path(), key, path});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        if (!sound) {
            EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
        } else if (HaveSoxi()) {
            // Between one and three seconds.
            const double seconds = std::stod(Soxi("-D", path));
            EXPECT_GE(seconds, 1.0);
            EXPECT_LE(seconds, 3.0);
        }
    }
}

}  // namespace
}  // namespace orvane
