/*
 * Checks Settings against a REGEDIT4-style store file in a temporary folder. Write puts the
 * viewer's values under one key in a fixed order. Read takes the window's starting state and
 * returns it with each value it could read replaced. The fixture reaches the store both through
 * RegistryFile and as raw text, so tests can check both the parsed values and the exact lines.
 * Settings also carries the Save All choices string beside those values, and StoreNotice explains
 * when it refuses to touch a store.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "testkit/game_dir.h"

namespace orvane {
namespace {

// The key every setting is written under; values under other keys in the same file must survive a
// write.
constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Tamsor\\Orvane Viewer";

// Settings over a store file of their own.
class SettingsTest : public ::testing::Test {
protected:
    // Each test has its own QTemporaryDir, so the store starts absent unless the test writes one.
    std::string StorePath() const { return dir.path().toStdString() + "/registry.reg"; }
    // Replaces the whole store with a new file holding only these values under the settings key.
    void Store(std::vector<RegistryFile::Value> values) {
        RegistryFile file;
        for (auto& value : values) file.Set(kKey, std::move(value));
        ASSERT_TRUE(file.Save(StorePath()));
    }
    // "Name=text" for every value under the settings key, in the file's order.
    std::vector<std::string> Stored() const {
        std::vector<std::string> lines;
        // Goes through RegistryFile's Load and Serialize, so the lines compared are its rendering;
        // Text gives the raw bytes instead.
        std::string text = RegistryFile::Load(StorePath()).Serialize();
        auto start = text.find(std::string("[") + kKey + "]");
        if (start == std::string::npos) return lines;
        // Scanning starts on the line after the key's header and takes lines while they begin with
        // a quote, so a blank line, a comment or the next key ends it; a trailing '\r' is dropped
        // so CRLF files compare the same.
        std::size_t pos = text.find('\n', start) + 1;
        while (pos < text.size() && text[pos] == '"') {
            std::size_t end = text.find('\n', pos);
            std::string line = text.substr(pos, end - pos);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            pos = end + 1;
        }
        return lines;
    }
    void WriteText(const std::string& text) const {
        std::ofstream(StorePath(), std::ios::binary) << text;
    }
    std::string Text() const {
        std::ifstream in(StorePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static SettingsValues Sample() {
        SettingsValues v;
        // Placement is state, left, top, width, height and splitter; the fractional left 1234.5 is
        // written back as "1234.5".
        v.placement = {WindowPlacement::kNormal, 1234.5, 600, 9000, 6000, 2800};
        // Font fields are name, size, weight, italic, underline, strikeout and charset; size
        // 10.123456 is stored rounded as "10.1235".
        v.text.font = {"DejaVu Sans Mono", 10.123456, 700, true, false, true, 2};
        // Stored in decimal: 0x00FF8000 is written as "16744448".
        v.text.colour = 0x00FF8000;
        v.options.fileMode = false;
        v.options.autoplay = true;
        v.options.autoSize = true;
        v.options.playStereoFiles = false;
        return v;
    }

    QTemporaryDir dir;
};

// Eighteen values in a fixed order, with Booleans as True or False and the key name "FontWeigh" as
// it stands; playStereoFiles is not among them, which the next test relies on.
TEST_F(SettingsTest, FirstExitWritesTheEighteenValuesInOrder) {
    Settings settings(StorePath());
    settings.saveAllChoices = "01101";
    ASSERT_TRUE(settings.Write(Sample()));
    EXPECT_EQ(
        Stored(),
        (std::vector<std::string>{
            R"("MainWindowState"="0")", R"("MainLeft"="1234.5")", R"("MainTop"="600")",
            R"("MainWidth"="9000")", R"("MainHeight"="6000")", R"("Splitter"="2800")",
            R"("FontName"="DejaVu Sans Mono")", R"("FontCharset"="2")", R"("FontSize"="10.1235")",
            R"("FontWeigh"="700")", R"("FontItalic"="True")", R"("FontUnderline"="False")",
            R"("FontStrike"="True")", R"("FontColor"="16744448")", R"("AutoSize"="True")",
            R"("AutoPlay"="True")", R"("FileMode"="False")", R"("SaveAll"="01101")"}));
}

TEST_F(SettingsTest, WhatIsWrittenReadsBackExceptPlayStereoFiles) {
    Settings first(StorePath());
    first.saveAllChoices = "10011";
    first.Write(Sample());

    Settings second(StorePath());
    SettingsValues start;  // the window's state at creation
    SettingsValues read = second.Read(start);
    SettingsValues expected = Sample();
    // The written text was rounded, so the value read back is the rounded size, not the sample's.
    expected.text.font.size = 10.1235;
    EXPECT_EQ(read.placement.left, expected.placement.left);
    EXPECT_EQ(read.placement.height, expected.placement.height);
    EXPECT_EQ(read.placement.splitter, expected.placement.splitter);
    EXPECT_EQ(read.text.font.name, expected.text.font.name);
    EXPECT_EQ(read.text.font.size, expected.text.font.size);
    EXPECT_EQ(read.text.font.weight, expected.text.font.weight);
    EXPECT_EQ(read.text.font.charset, expected.text.font.charset);
    EXPECT_TRUE(read.text.font.italic && read.text.font.strikeout && !read.text.font.underline);
    EXPECT_EQ(read.text.colour, expected.text.colour);
    EXPECT_FALSE(read.options.fileMode);
    EXPECT_TRUE(read.options.autoplay && read.options.autoSize);
    EXPECT_TRUE(read.options.playStereoFiles);  // checked at every start
    EXPECT_EQ(second.saveAllChoices, "10011");
}

// A maximized or minimized state is stored, but the bounds stay those of the last normal write:
// left and width remain 1234.5 and 9000 although 0 and 20000 were passed.
TEST_F(SettingsTest, MaximizedOrMinimizedExitKeepsTheLastNormalBounds) {
    Settings settings(StorePath());
    settings.Write(Sample());
    for (int state : {WindowPlacement::kMaximized, WindowPlacement::kMinimized}) {
        SettingsValues moved = Sample();
        moved.placement.state = state;
        moved.placement.left = 0;
        moved.placement.width = 20000;
        settings.Write(moved);
        auto stored = Stored();
        EXPECT_EQ(stored[0], "\"MainWindowState\"=\"" + std::to_string(state) + "\"");
        EXPECT_EQ(stored[1], R"("MainLeft"="1234.5")");
        EXPECT_EQ(stored[3], R"("MainWidth"="9000")");
    }
    // Only a maximized state is taken back.
    SettingsValues read = Settings(StorePath()).Read({});
    EXPECT_EQ(read.placement.state, WindowPlacement::kNormal);
    Store({{"MainWindowState", kRegSz, "2"}});
    EXPECT_EQ(Settings(StorePath()).Read({}).placement.state, WindowPlacement::kMaximized);
}

// Read goes through the values in its own order and stops at the first that fails to convert:
// values before it keep what was read, later ones keep the start state. For example "wide" in
// MainWidth keeps left 100 but drops width, font and FileMode; FontSize "0", FontWeigh "5000" and
// FontColor "-1" all stop reading before FileMode; " 12.5 " still converts.
TEST_F(SettingsTest, ReadingStopsAtTheFirstValueThatDoesNotConvert) {
    struct Case {
        const char* name;
        const char* text;
        bool leftRead, widthRead, fontRead, fileModeRead;
    };
    // Stored: MainLeft 100, MainWidth 8000, FontName "Mono", FileMode False, and one value
    // replaced by the case's text.
    const Case cases[] = {
        {"MainWidth", "wide", true, false, false, false},
        {"MainLeft", "", false, false, false, false},
        {"FontSize", "0", true, true, true, false},
        {"FontWeigh", "5000", true, true, true, false},
        {"FontColor", "-1", true, true, true, false},
        {"FontItalic", "maybe", true, true, true, false},
        {"FileMode", "nope", true, true, true, false},
        {"FontStrike", "-1", true, true, true, true},  // any number is a Boolean
        {"MainTop", " 12.5 ", true, true, true, true},
    };
    for (const Case& c : cases) {
        std::vector<RegistryFile::Value> values = {{"MainLeft", kRegSz, "100"},
                                                   {"MainWidth", kRegSz, "8000"},
                                                   {"FontName", kRegSz, "Mono"},
                                                   {"FileMode", kRegSz, "False"},
                                                   {"SaveAll", kRegSz, "11111"}};
        // A case naming a value not in the base list has it appended to the file instead of
        // replacing one.
        bool replaced = false;
        for (auto& v : values) {
            if (v.name == c.name) v.data = c.text, replaced = true;
        }
        if (!replaced) values.push_back({c.name, kRegSz, c.text});
        Store(values);
        Settings settings(StorePath());
        SettingsValues read = settings.Read({});
        EXPECT_EQ(read.placement.left == 100, c.leftRead) << c.name;
        EXPECT_EQ(read.placement.width == 8000, c.widthRead) << c.name;
        EXPECT_EQ(read.text.font.name == "Mono", c.fontRead) << c.name;
        EXPECT_EQ(!read.options.fileMode, c.fileModeRead) << c.name;
        // SaveAll is expected to be read in exactly the cases where FileMode is.
        EXPECT_EQ(settings.saveAllChoices == "11111", c.fileModeRead) << c.name;
    }
}

TEST_F(SettingsTest, ValueOfAnotherTypeIsTreatedAsAbsent) {
    // A DWORD in place of a string leaves left at the start value 77, yet unlike a failed
    // conversion reading continues to FileMode.
    Store({{"MainLeft", kRegDword, std::string("\x10\0\0\0", 4)}, {"FileMode", kRegSz, "0"}});
    SettingsValues start;
    start.placement.left = 77;
    SettingsValues read = Settings(StorePath()).Read(start);
    EXPECT_EQ(read.placement.left, 77);
    EXPECT_FALSE(read.options.fileMode);  // reading went on past it
}

// Both Settings are made before either writes; the second write still keeps the other key's value
// added after the first, so each write merges into the file as it stands then.
TEST_F(SettingsTest, LaterExitWinsAndOtherValuesInTheStoreStay) {
    Settings first(StorePath());
    Settings second(StorePath());
    first.saveAllChoices = "11111";
    first.Write(Sample());
    RegistryFile store = RegistryFile::Load(StorePath());
    store.Set("HKEY_CURRENT_USER\\Software\\Brandovar\\Velkin", {"Root", kRegSz, "/games/orvane/"});
    store.Save(StorePath());

    SettingsValues later = Sample();
    later.options.autoplay = false;
    second.saveAllChoices = "00000";
    second.Write(later);
    RegistryFile after = RegistryFile::Load(StorePath());
    EXPECT_EQ(after.Find(kKey, "AutoPlay")->data, "False");
    EXPECT_EQ(after.Find(kKey, "SaveAll")->data, "00000");
    EXPECT_EQ(after.Find("HKEY_CURRENT_USER\\Software\\Brandovar\\Velkin", "Root")->data,
              "/games/orvane/");
}

// The store is the user's file: writing the settings changes their lines and adds the missing
// ones under the key, and keeps comments, lines of other forms and deletion lines.
TEST_F(SettingsTest, WritingKeepsTheLinesOfTheStoreItDoesNotSet) {
    // The head holds a comment and a key-deletion line, both of which must come through the write
    // unchanged.
    const std::string head =
        "REGEDIT4\n"
        "; my settings\n"
        "[-HKEY_CURRENT_USER\\Software\\Tamsor\\Old Viewer]\n"
        "[HKEY_CURRENT_USER\\Software\\Tamsor\\Orvane Viewer]\n";
    WriteText(head +
              "\"FontName\"=\"Arial\"\n"
              "\"Extra\"=str(2):\"%HOME%\"\n"
              "\"Gone\"=-\n"
              "\n"
              "; the end\n");
    Settings settings(StorePath());
    EXPECT_EQ(settings.StoreNotice(), "");
    settings.saveAllChoices = "01101";
    ASSERT_TRUE(settings.Write(Sample()));
    // FontName is changed in place; the other-form and deletion lines stay; the seventeen missing
    // values are added after the key's last value line, before the blank line and trailing
    // comment, in the write order.
    EXPECT_EQ(Text(), head +
                          "\"FontName\"=\"DejaVu Sans Mono\"\n"
                          "\"Extra\"=str(2):\"%HOME%\"\n"
                          "\"Gone\"=-\n"
                          "\"MainWindowState\"=\"0\"\n"
                          "\"MainLeft\"=\"1234.5\"\n"
                          "\"MainTop\"=\"600\"\n"
                          "\"MainWidth\"=\"9000\"\n"
                          "\"MainHeight\"=\"6000\"\n"
                          "\"Splitter\"=\"2800\"\n"
                          "\"FontCharset\"=\"2\"\n"
                          "\"FontSize\"=\"10.1235\"\n"
                          "\"FontWeigh\"=\"700\"\n"
                          "\"FontItalic\"=\"True\"\n"
                          "\"FontUnderline\"=\"False\"\n"
                          "\"FontStrike\"=\"True\"\n"
                          "\"FontColor\"=\"16744448\"\n"
                          "\"AutoSize\"=\"True\"\n"
                          "\"AutoPlay\"=\"True\"\n"
                          "\"FileMode\"=\"False\"\n"
                          "\"SaveAll\"=\"01101\"\n"
                          "\n"
                          "; the end\n");
}

// A file that is not a store is never replaced: the notice says so, and the settings of this
// run stay in memory.
TEST_F(SettingsTest, AStoreThatCannotBeReadIsLeftAsItIs) {
    // Lacks the REGEDIT4 first line, which is what makes the notice below appear.
    const std::string text =
        "[HKEY_CURRENT_USER\\Software\\Tamsor\\Orvane Viewer]\n\"FontName\"=\"Arial\"\n";
    WriteText(text);
    Settings settings(StorePath());
    EXPECT_EQ(settings.StoreNotice(),
              "The settings file " + StorePath() +
                  " cannot be read (no REGEDIT4 line at its start). It is left as it is: "
                  "settings changed now last only until the viewer closes.");
    // Read gives the defaults, Write returns false and the file stays byte for byte, yet the next
    // Read returns the sample written, so the values are kept in memory.
    EXPECT_EQ(settings.Read({}).text.font.name, SettingsValues().text.font.name);
    EXPECT_FALSE(settings.Write(Sample()));
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(settings.Read({}).text.font.name, "DejaVu Sans Mono");
}

}  // namespace
}  // namespace orvane
