// Wine's registry files: their escapes and value forms, key filtering, and damaged files.
#include "platform/wine_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/game_dir.h"
#include "testkit/wine_prefix.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using testkit::WineHiveText;

// This is the key as Find takes it, with single backslashes. kKeyLine writes the same key as it
// appears in the file, with every backslash doubled, followed by a timestamp and a #time line.
const std::string kKey = "Software\\Brandovar\\Velkin";
const std::string kKeyLine =
    "[Software\\\\Brandovar\\\\Velkin] 1700000000\n#time=1da0f4b1c2d3e4f\n";

// Parses a single value line under kKey. EXPECT_TRUE records a failed parse, and value_or keeps
// the test from dereferencing an empty optional.
WineHive ParseOne(const std::string& valueLine) {
    auto hive = WineHive::Parse(WineHiveText(kKeyLine + valueLine + "\n"));
    EXPECT_TRUE(hive.has_value());
    return hive.value_or(WineHive{});
}

// name is the value name to look up, empty for the "@" default value. line is the raw value line
// that follows kKeyLine.
struct TextCase {
    const char* line;
    const char* name;
    std::string text;  // UTF-8
};

TEST(WineHive, ReadsStringValuesWithWineEscapes) {
    // \x takes hex digits and gives that character in UTF-8, and with no digits the x stays as a
    // plain letter. Octal takes up to three digits, so \101 gives "A" and \0627 gives "2" then
    // "7". Any other escaped character stands for itself. Value names unescape the same way as
    // data. str(2), hex(1) and hex(2) also give text, the hex ones decoded from their UTF-16
    // bytes, and a trailing backslash continues a hex list onto the next line.
    const std::vector<TextCase> cases = {
        {R"("Root"="C:\\Games\\Orvane")", "Root", "C:\\Games\\Orvane"},
        {R"("Quote"="say \"hi\"")", "Quote", "say \"hi\""},
        {R"("Latin"="Caf\xe9")", "Latin", "Caf\xC3\xA9"},
        {R"("Euro"="\x20ac 5")", "Euro", "\xE2\x82\xAC 5"},
        // Wine writes four digits where a hex digit follows: \x00e9 then "a".
        {R"("Four"="\x00e9a")", "Four",
         "\xC3\xA9"
         "a"},
        {R"("NoDigits"="\xyz")", "NoDigits", "xyz"},
        {R"("Controls"="a\tb\nc\rd\ae")", "Controls", "a\tb\nc\rd\ae"},
        {R"("Octal"="\101\0627")", "Octal", "A27"},
        {R"("Other"="\q\[\]")", "Other", "q[]"},
        {"\"Utf8\"=\"D\xC3\xA9j\xC3\xA0\"", "Utf8", "D\xC3\xA9j\xC3\xA0"},
        {R"("Name \"quoted\" \x41"="x")", "Name \"quoted\" A", "x"},
        {R"(@="the default")", "", "the default"},
        {R"("Expand"=str(2):"%ProgramFiles%\\Orvane")", "Expand", "%ProgramFiles%\\Orvane"},
        // A string stored as its UTF-16 bytes, over two lines.
        {"\"Hex\"=hex(1):43,00,3a,00,5c,00,\\\n  47,00,00,00", "Hex", "C:\\G"},
        {R"("HexExpand"=hex(2):25,00,41,00,25,00,00,00)", "HexExpand", "%A%"},
        {R"("Empty"="")", "Empty", ""},
        {"\"Spaces\"=\"x\"  \t", "Spaces", "x"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.line);
        WineHive hive = ParseOne(c.line);
        // ParseOne puts every case under kKey, so each one is looked up by its value name alone.
        const WineValue* value = hive.Find(kKey, c.name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(WineValueText(*value).value_or("(none)"), c.text);
        // Every case line is well formed, so none of them may be counted as damaged.
        EXPECT_EQ(hive.damagedLines(), 0u);
    }
}

TEST(WineHive, KeepsOtherTypesAsBytesAndGivesThemNoText) {
    // A hex list that ends in a backslash continues over the following indented lines, so "Long"
    // must collect all five bytes.
    WineHive hive = ParseOne(
        "\"Number\"=dword:0000002a\n"
        "\"Blob\"=hex:00,01,fe,ff\n"
        "\"Multi\"=hex(7):41,00,00,00,42,00,00,00,00,00\n"
        "\"Long\"=hex:01,02,\\\n"
        "  03,04,\\\n"
        "  05");
    // dword gives type 4, plain hex type 3, and hex(N) type N. The dword's eight hex digits are
    // stored as four bytes, low byte first.
    const std::vector<std::tuple<const char*, std::uint32_t, std::string>> cases = {
        {"Number", 4, "\x2A\0\0\0"s},
        {"Blob", 3, "\0\x01\xFE\xFF"s},
        {"Multi", 7, "A\0\0\0B\0\0\0\0\0"s},
        {"Long", 3, "\x01\x02\x03\x04\x05"s},
    };
    for (const auto& [name, type, bytes] : cases) {
        SCOPED_TRACE(name);
        const WineValue* value = hive.Find(kKey, name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->type, type);
        EXPECT_EQ(value->data, bytes);
        // Only the string types give text; every other type keeps just its bytes.
        EXPECT_FALSE(WineValueText(*value).has_value());
    }
}

TEST(WineHive, FindsKeysAndNamesIgnoringCaseAndKeepsOnlyTheKeysAskedFor) {
    const std::string text = WineHiveText(
        "[Software\\\\Other] 1\n"
        "\"Root\"=\"D:\\\\Elsewhere\"\n"
        "\n"
        "[Software\\\\brandovar\\\\VELKIN] 1700000000\n"
        "\"root\"=\"C:\\\\Games\"\n"
        "\"Root\"=\"C:\\\\Later\"\n"  // a name given twice: the last one holds
        "[Software\\\\Wow6432Node\\\\Brandovar\\\\Velkin] 2\n"
        "\"Root\"=\"C:\\\\Wow\"\n");
    // With no key list every section is kept, so the count is 3. Find matches key and value names
    // regardless of case, and when a name repeats within one key the later line replaces the
    // earlier one.
    auto all = WineHive::Parse(text);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->keyCount(), 3u);
    ASSERT_NE(all->Find("SOFTWARE\\Brandovar\\velkin", "ROOT"), nullptr);
    EXPECT_EQ(WineValueText(*all->Find(kKey, "Root")), "C:\\Later");

    // A key list keeps only the sections it names. The case-different "brandovar\\VELKIN" section
    // is kept for kKey, so matching against the list also ignores case.
    auto some = WineHive::Parse(text, {kKey, "Software\\Wow6432Node\\Brandovar\\Velkin"});
    ASSERT_TRUE(some);
    EXPECT_EQ(some->keyCount(), 2u);
    EXPECT_EQ(some->Find("Software\\Other", "Root"), nullptr);
    EXPECT_EQ(WineValueText(*some->Find("Software\\Wow6432Node\\Brandovar\\Velkin", "Root")),
              "C:\\Wow");
    // A file that does not name the keys at all gives an empty hive, not a damaged one.
    auto none = WineHive::Parse(text, {"Software\\Elsewhere\\Nowhere"});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->keyCount(), 0u);
}

// A key of many values and a hive of many keys are read whole (in time linear in the file's
// size; bench/settings_store measures it).
TEST(WineHive, ReadsAKeyOfManyValuesAndAHiveOfManyKeys) {
    // This builds 50000 dword values under kKey. A "v49999" string line follows, and since names
    // ignore case it replaces "V49999". Then come 20000 further keys, each holding one default
    // value, which brings the total to 20001 keys.
    std::string body = kKeyLine;
    for (int i = 0; i < 50000; ++i) body += "\"V" + std::to_string(i) + "\"=dword:00000007\n";
    body += "\"v49999\"=\"last\"\n";
    for (int i = 0; i < 20000; ++i) body += "[Software\\\\K" + std::to_string(i) + "] 1\n@=\"k\"\n";
    auto hive = WineHive::Parse(WineHiveText(body));
    ASSERT_TRUE(hive);
    EXPECT_EQ(hive->keyCount(), 20001u);
    // "v0" finds "V0", and its data is the four bytes of dword 7.
    ASSERT_NE(hive->Find(kKey, "v0"), nullptr);
    EXPECT_EQ(hive->Find(kKey, "v0")->data, "\x07\0\0\0"s);
    EXPECT_EQ(WineValueText(*hive->Find(kKey, "V49999")), "last");
    EXPECT_EQ(hive->Find(kKey, "V50000"), nullptr);
    // An empty name looks up the "@" default value. The last key written is K19999, so K20000 must
    // be absent.
    ASSERT_NE(hive->Find("software\\k19999", ""), nullptr);
    EXPECT_EQ(hive->Find("Software\\K20000", ""), nullptr);
}

// A damaged line is skipped and counted; the lines around it are still read.
TEST(WineHive, SkipsDamagedLinesAndNamesTheFirst) {
    // Each value line here is malformed in its own way, and "[Unclosed" leaves no open key. "Lost"
    // therefore belongs to no key and is dropped rather than added to kKey, while the reopened
    // header without a timestamp is accepted.
    const std::string text = WineHiveText(kKeyLine +
                                          "\"Unterminated\"=\"C:\\\\Games\n"  // line 8
                                          "\"BadHex\"=hex:0g,01\n"
                                          "\"BadType\"=str(zz):\"x\"\n"
                                          "\"NoQuote\"=str(2):x\n"
                                          "\"LongDword\"=dword:123456789\n"
                                          "\"Junk\"=\"x\" y\n"
                                          "\"Unknown\"=float:1.5\n"
                                          "\"NoEquals\" \"x\"\n"
                                          "\"EndsInEscape\"=\"x\\\n"
                                          "[Unclosed\\\\Key\n"
                                          "\"Lost\"=\"in no key\"\n"
                                          "[Software\\\\Brandovar\\\\Velkin]\n"
                                          "\"Root\"=\"C:\\\\Games\"\n"
                                          "\"Half\"=hex:01,\\");  // the file ends mid-value
    auto hive = WineHive::Parse(text);
    ASSERT_TRUE(hive);
    EXPECT_EQ(WineValueText(*hive->Find(kKey, "Root")), "C:\\Games");
    EXPECT_EQ(hive->firstDamagedLine(), 8u);
    EXPECT_EQ(hive->damagedLines(), 10u);
    EXPECT_EQ(hive->Find(kKey, "Lost"), nullptr);
    // When the file ends inside a continued hex list, the bytes read so far are kept.
    ASSERT_NE(hive->Find(kKey, "Half"), nullptr);
    EXPECT_EQ(hive->Find(kKey, "Half")->data, "\x01");
}

TEST(WineHive, RefusesTextWithoutTheHeader) {
    // Empty text, a REGEDIT4 export, another version number and zero bytes all lack the expected
    // header line, so none of them gives a hive.
    for (const std::string& text :
         {""s, "REGEDIT4\n[Software]\n"s, "WINE REGISTRY Version 1\n"s, "\0\0\0\0"s}) {
        EXPECT_FALSE(WineHive::Parse(text).has_value());
    }
    // Header with a byte-order mark and CR LF line ends still reads.
    auto hive = WineHive::Parse("\xEF\xBB\xBFWINE REGISTRY Version 2\r\n" + kKeyLine +
                                "\"Root\"=\"C:\\\\G\"\r\n");
    ASSERT_TRUE(hive);
    // The CR is not part of the value, so the text is exactly "C:\G".
    EXPECT_EQ(WineValueText(*hive->Find(kKey, "Root")), "C:\\G");
}

// When LoadWineHive gives no hive, problem holds the reason as a fixed message. A wrong header, a
// folder named like a hive and a path that does not exist each give a different message.
TEST(LoadWineHive, SaysWhyAFileGaveNoHive) {
    testkit::GameDir dir;
    dir.Write("good.reg", WineHiveText(kKeyLine + "\"Root\"=\"C:\\\\G\"\n"));
    dir.Write("foreign.reg", "REGEDIT4\n");
    dir.MakeDir("folder.reg");
    EXPECT_TRUE(LoadWineHive(dir.path() + "good.reg").hive.has_value());
    EXPECT_EQ(LoadWineHive(dir.path() + "foreign.reg").problem, "not a Wine registry file");
    EXPECT_EQ(LoadWineHive(dir.path() + "folder.reg").problem, "not a file");
    EXPECT_EQ(LoadWineHive(dir.path() + "missing.reg").problem, "missing");
}

}  // namespace
}  // namespace orvane
