// The settings store: REGEDIT4 text, typed values, damaged files, atomic writes, and the two
// registry operations over it.
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/scoped_env.h"

namespace orvane {
namespace {

using namespace std::string_literals;

// The key path under the current-user root, as ReadStoredString and WriteStoredString take it;
// kSettingsKey is the same key written in full, the form RegistryFile's Set and Find take.
const std::string kSettings = "Software\\Tamsor\\Orvane Viewer";
const std::string kSettingsKey = "HKEY_CURRENT_USER\\" + kSettings;

// Reads the whole file in binary mode, so CR LF line ends and NUL bytes reach the comparisons
// exactly as stored; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts text in the store's place directly, without RegistryFile, so a test can start from any
// bytes, including files that are not stores at all; the parent folders are created first because
// a fresh environment need not have them.
void WriteStore(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(RegistryPath()).parent_path());
    std::ofstream(RegistryPath(), std::ios::binary) << text;
}

TEST(RegistryFile, KeepsEveryValueThroughSavingAndLoading) {
    // The values cover quotes and backslashes in names and data, bytes above 0x7F, line breaks,
    // embedded and trailing NULs, and a type given only by its number (2); the s suffix keeps the
    // NULs that a plain literal would cut off at the first one.
    const std::vector<RegistryFile::Value> values = {
        {"", kRegSz, "default value"},
        {"Plain", kRegSz, "Courier New"},
        {"Quotes \"and\" \\slashes\\", kRegSz, "C:\\Games\\Orvane\\ \"quoted\""},
        {"Empty", kRegSz, ""},
        {"Western", kRegSz, "Caf\xE9 \x80 \xFF"},
        {"With NUL", kRegSz, "before\0after"s},
        {"Ends in NUL", kRegSz, "text\0"s},
        {"Lines", kRegSz, "first\r\nsecond\nthird"},
        {"Number", kRegDword, "\x2A\0\0\0"s},
        {"Bytes", kRegBinary, "\0\x01\xFE\xFF"s},
        {"Expandable", 2, "%HOME%\0"s},
    };
    RegistryFile file;
    for (const auto& v : values) file.Set(kSettingsKey, v);
    file.Set("HKEY_CLASSES_ROOT\\.bbb", {"", kRegSz, "Bink.Document"});

    const std::string text = file.Serialize();
    // rfind with position 0 can only match at the start, so this checks that the header is the
    // text's first line.
    EXPECT_EQ(text.rfind("REGEDIT4\n", 0), 0u);
    RegistryFile loaded = RegistryFile::Parse(text);
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        const RegistryFile::Value* found = loaded.Find(kSettingsKey, v.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->type, v.type);
        EXPECT_EQ(found->data, v.data);
    }
    // The key is found under a different letter case from the one it was set with.
    ASSERT_NE(loaded.Find("hkey_classes_root\\.BBB", ""), nullptr);
    EXPECT_EQ(loaded.Find("hkey_classes_root\\.BBB", "")->data, "Bink.Document");
    // Parsing and serializing again gives the same bytes, so loading an unchanged store and saving
    // it changes nothing.
    EXPECT_EQ(loaded.Serialize(), text);
}

// Export files as other programs write them: comments, CR LF, continued hex lines, deleted
// keys; lines that make no sense are skipped and the rest is read.
TEST(RegistryFile, ReadsWhatItCanAndSkipsDamagedLines) {
    // The names expected to be dropped are listed below: Orphan comes before any key, LongNumber
    // has nine hex digits where a dword holds eight, OddHex has an odd count of digits, and Lost
    // follows a deletion header.
    const std::string text =
        "REGEDIT4\r\n"
        "\"Orphan\"=\"before any key\"\r\n"
        "; a comment\r\n"
        "[HKEY_CURRENT_USER\\Software\\Brandovar\\Velkin]\r\n"
        "\"Root\"=\"D:\\\\Games\\\\Velkin\\\\\"\r\n"
        "garbage line\r\n"
        "\"Unterminated=\"x\r\n"
        "\"BadNumber\"=dword:zz\r\n"
        "\"LongNumber\"=dword:123456789\r\n"
        "\"OddHex\"=hex:1\r\n"
        "\"NoEquals\" \"x\"\r\n"
        "\"Trailing\"=\"x\" junk\r\n"
        "  \"Indented\"=\"kept\"\r\n"
        "\"Count\"=dword:0000002a\r\n"
        "\"Long\"=hex:01,02,\\\r\n"
        "  03,04\r\n"
        "[HKEY_CURRENT_USER\\Unclosed\r\n"
        "\"Where\"=\"somewhere\"\r\n"
        "[-HKEY_CURRENT_USER\\Deleted]\r\n"
        "\"Lost\"=\"value of a deleted key\"\r\n"
        "[HKEY_CLASSES_ROOT\\.sss]\r\n"
        "@=\"Smacker.Document\"\r\n";
    RegistryFile file = RegistryFile::Parse(text);
    const std::string velkin = "HKEY_CURRENT_USER\\Software\\Brandovar\\Velkin";
    // Value names match whatever their letter case, and the doubled backslashes in the quoted data
    // are read back as single ones.
    ASSERT_NE(file.Find(velkin, "root"), nullptr);
    EXPECT_EQ(file.Find(velkin, "Root")->data, "D:\\Games\\Velkin\\");
    EXPECT_EQ(file.Find(velkin, "Indented")->data, "kept");
    EXPECT_EQ(file.Find(velkin, "Count")->type, kRegDword);
    // The value continues after a trailing backslash, so 01,02 and the indented 03,04 join into
    // four bytes.
    EXPECT_EQ(file.Find(velkin, "Long")->data, "\x01\x02\x03\x04"s);
    for (const char* name :
         {"Unterminated", "BadNumber", "LongNumber", "OddHex", "NoEquals", "Trailing", "Orphan"}) {
        EXPECT_EQ(file.Find(velkin, name), nullptr) << name;
    }
    // Values after a [-...] header belong to no key, so nothing can be found under the deleted
    // key.
    EXPECT_EQ(file.Find("HKEY_CURRENT_USER\\Deleted", "Lost"), nullptr);
    ASSERT_NE(file.Find("HKEY_CLASSES_ROOT\\.sss", ""), nullptr);
    // The @ name stands for the key's default value, which Find takes as the empty name.
    EXPECT_EQ(file.Find("HKEY_CLASSES_ROOT\\.sss", "")->data, "Smacker.Document");
}

// A store kept by hand: comments, forms the program does not read, deletion lines, CR LF and
// LF mixed, and a last line without an ending.
const std::string kHandKept =
    "REGEDIT4\r\n"
    "\r\n"
    "; kept by hand\r\n"
    "[HKEY_CURRENT_USER\\Software\\Tamsor\\Orvane Viewer]\r\n"
    "\"FontName\"=\"Courier New\"\r\n"
    "\"Title\"=str(2):\"%HOME%\"\n"
    "\"Broken\"=hex:01,02,\\\n"
    "  zz\n"
    "\"Odd\"=dword:zz\r\n"
    "\"Gone\"=-\n"
    "\"Bytes\"=hex:01,02,\\\r\n"
    "  03,04\r\n"
    "\"FontSize\"=\"9\"\r\n"
    "; fonts end here\n"
    "\r\n"
    "[-HKEY_CURRENT_USER\\Software\\Old]\n"
    "\"Lost\"=\"x\"\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\.bbb]\r\n"
    "@=\"Bink.Document\"";

// Replaces the one occurrence of from; the two checks fail the case when from is missing or
// appears twice, so each case pins down exactly which bytes may change.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Setting a value rewrites its line, or adds one under its key (a missing key at the end), and
// keeps every other byte of the file.
TEST(RegistryFile, SettingAValueKeepsEveryOtherLine) {
    // The store parsed, the key and value handed to Set, and the only stretch of the store
    // expected to differ before and after.
    struct Case {
        std::string store;
        std::string key;
        RegistryFile::Value value;
        std::string before;  // the part of the store that changes
        std::string after;
    };
    const std::string cls = "HKEY_CLASSES_ROOT";
    // In order: a renamed line takes the name as given and keeps its CR LF; a two-line hex value
    // becomes one line; a new value joins its key's last value line, ahead of the comment; a last
    // line without an ending stays so; a missing key goes at the end with its parent key's
    // section, after blank lines.
    const std::vector<Case> cases = {
        {kHandKept,
         kSettingsKey,
         {"fontsize", kRegSz, "12"},
         "\"FontSize\"=\"9\"\r\n",
         "\"fontsize\"=\"12\"\r\n"},
        {kHandKept,
         kSettingsKey,
         {"Bytes", kRegBinary, "\xFF"},
         "\"Bytes\"=hex:01,02,\\\r\n  03,04\r\n",
         "\"Bytes\"=hex:ff\r\n"},
        {kHandKept,
         "hkey_current_user\\software\\tamsor\\orvane viewer",
         {"AutoPlay", kRegSz, "True"},
         "\"FontSize\"=\"9\"\r\n",
         "\"FontSize\"=\"9\"\r\n\"AutoPlay\"=\"True\"\r\n"},
        {kHandKept, cls + "\\.bbb", {"", kRegSz, "Other"}, "@=\"Bink.Document\"", "@=\"Other\""},
        {kHandKept,
         cls + "\\.sss",
         {"", kRegSz, "Smacker.Document"},
         "@=\"Bink.Document\"",
         "@=\"Bink.Document\"\r\n\r\n[HKEY_CLASSES_ROOT]\r\n\r\n[HKEY_CLASSES_ROOT\\.sss]\r\n"
         "@=\"Smacker.Document\"\r\n"},
        // A value under a key that appears twice goes to its last section.
        {"REGEDIT4\n[K]\n\"A\"=\"1\"\n[L]\n[k]\n\"B\"=\"2\"\n\n",
         "K",
         {"C", kRegSz, "3"},
         "\"B\"=\"2\"\n",
         "\"B\"=\"2\"\n\"C\"=\"3\"\n"},
        // The file ends inside a continued hex value: a blank line ends it before the new line.
        {"REGEDIT4\n[K]\n\"A\"=hex:01,\\\n",
         "K",
         {"B", kRegSz, "x"},
         "\"A\"=hex:01,\\\n",
         "\"A\"=hex:01,\\\n\n\"B\"=\"x\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        RegistryFile file = RegistryFile::Parse(c.store);
        // Lines the parser cannot read, such as the str(2), zz and deletion forms, still leave the
        // text accepted as a store.
        ASSERT_EQ(file.problem(), "");
        // Without any Set the bytes come back unchanged, so the replacement checked below is the
        // only difference the Set makes.
        EXPECT_EQ(file.Serialize(), c.store);
        file.Set(c.key, c.value);
        const std::string written = file.Serialize();
        EXPECT_EQ(written, Replaced(c.store, c.before, c.after));
        // The written text must also read back, under the key as given, to the data that was set.
        const RegistryFile reread = RegistryFile::Parse(written);
        const RegistryFile::Value* read = reread.Find(c.key, c.value.name);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->data, c.value.data);
    }
}

// The store on disk after the program wrote a value: the literal file.
TEST(WriteStoredString, ChangesOnlyTheLineOfTheValue) {
    testkit::ScopedEnvironment env;
    WriteStore(kHandKept);
    // The root constant with kSettings names the section of the hand-kept store, so the existing
    // FontName line is the one rewritten.
    WriteStoredString(kHKeyCurrentUser, kSettings, "FontName", "Arial");
    EXPECT_EQ(ReadFile(RegistryPath()),
              "REGEDIT4\r\n"
              "\r\n"
              "; kept by hand\r\n"
              "[HKEY_CURRENT_USER\\Software\\Tamsor\\Orvane Viewer]\r\n"
              "\"FontName\"=\"Arial\"\r\n"
              "\"Title\"=str(2):\"%HOME%\"\n"
              "\"Broken\"=hex:01,02,\\\n"
              "  zz\n"
              "\"Odd\"=dword:zz\r\n"
              "\"Gone\"=-\n"
              "\"Bytes\"=hex:01,02,\\\r\n"
              "  03,04\r\n"
              "\"FontSize\"=\"9\"\r\n"
              "; fonts end here\n"
              "\r\n"
              "[-HKEY_CURRENT_USER\\Software\\Old]\n"
              "\"Lost\"=\"x\"\n"
              "\n"
              "[HKEY_CLASSES_ROOT\\.bbb]\r\n"
              "@=\"Bink.Document\"");
}

// A file that is not a registry export at all is never replaced; what is set stays in memory.
TEST(RegistryFile, AFileThatIsNotAStoreIsNeverReplaced) {
    // Each store text with the problem Load must report; the offsets count from the start:
    // "REGEDIT4\n" is nine bytes, so \x01 is at 9, \x02 at 10 and NUL at 11, and in the UTF-16
    // text the NUL after W is at 3.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[" + kSettingsKey + "]\n\"FontName\"=\"Arial\"\n", "no REGEDIT4 line at its start"},
        {"\n\n  \n", "no REGEDIT4 line at its start"},
        {"REGEDIT4\n\x01\x02\0\x7F"s, "a NUL byte at offset 11: not text"},
        // What the registry editor exports: UTF-16LE.
        {"\xFF\xFEW\0i\0n\0d\0o\0w\0s\0"s, "a NUL byte at offset 3: not text"},
    };
    for (const auto& [text, problem] : cases) {
        // A fresh environment per case, so each case's store is the only one on disk.
        testkit::ScopedEnvironment env;
        WriteStore(text);
        RegistryFile file = RegistryFile::Load(RegistryPath());
        EXPECT_EQ(file.problem(), problem);
        // A refused file still works as a store in memory: Set and Find behave as usual.
        file.Set(kSettingsKey, {"FontName", kRegSz, "Times"});
        ASSERT_NE(file.Find(kSettingsKey, "FontName"), nullptr);
        EXPECT_EQ(file.Find(kSettingsKey, "FontName")->data, "Times");
        // Save refuses such a file, and WriteStoredString neither writes it nor makes the value
        // readable: the read gives the default and the file keeps its original bytes.
        EXPECT_FALSE(file.Save(RegistryPath()));
        WriteStoredString(kHKeyCurrentUser, kSettings, "FontName", "Times");
        EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, kSettings, "FontName", "dflt"), "dflt");
        EXPECT_EQ(ReadFile(RegistryPath()), text);
    }
    testkit::ScopedEnvironment env;
    // A missing store is no problem; it loads as an empty store.
    EXPECT_EQ(RegistryFile::Load(RegistryPath()).problem(), "");  // missing: an empty store
    // A folder standing at the store's path makes Load report that it is not a file.
    std::filesystem::create_directories(RegistryPath());
    EXPECT_EQ(RegistryFile::Load(RegistryPath()).problem(), "not a file");
}

// A key nested very deeply, many keys, many values: all read (in time linear in the file's
// size; bench/settings_store measures it).
TEST(RegistryFile, ReadsDeepAndWideStores) {
    // 40000 levels of \a under one root; substr(10) drops "REGEDIT4\n[", nine bytes plus the
    // bracket, leaving the key name exactly as it appears in the header.
    std::string deep = "REGEDIT4\n[HKEY_CURRENT_USER";
    for (int i = 0; i < 40000; ++i) deep += "\\a";
    const std::string deepKey = deep.substr(10);
    RegistryFile file = RegistryFile::Parse(deep + "]\n\"Value\"=\"deep\"\n");
    ASSERT_NE(file.Find(deepKey, "Value"), nullptr);
    EXPECT_EQ(file.Find(deepKey, "Value")->data, "deep");
    // The first level alone is a different key and holds no value.
    EXPECT_EQ(file.Find("HKEY_CURRENT_USER\\a", "Value"), nullptr);

    // 20000 sections with one value each, K9999 holding V9999 = "69993" (9999 × 7).
    std::string wide = "REGEDIT4\n";
    for (int i = 0; i < 20000; ++i) {
        wide += "[K" + std::to_string(i) + "]\n\"V" + std::to_string(i) + "\"=\"" +
                std::to_string(i * 7) + "\"\n";
    }
    file = RegistryFile::Parse(wide);
    // Lower-case lookups at the first, middle and last sections check case-insensitive matching of
    // keys and names across the whole file.
    for (int i : {0, 1, 9999, 19999}) {
        const RegistryFile::Value* value =
            file.Find("k" + std::to_string(i), "v" + std::to_string(i));
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(value->data, std::to_string(i * 7));
    }
    // A value is found only under its own key.
    EXPECT_EQ(file.Find("K1", "V2"), nullptr);
}

TEST(ReadStoredString, GivesTheDefaultUnlessAStringIsStored) {
    testkit::ScopedEnvironment env;
    // With no default given and no store on disk, the result is an empty string.
    EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, "Software\\Brandovar\\Velkin", "Root"), "");
    EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, kSettings, "Font", "Courier New"), "Courier New");

    WriteStore("REGEDIT4\n\n[" + kSettingsKey +
               "]\n"
               "\"Number\"=dword:00000001\n"
               "\"Bytes\"=hex:41,42\n"
               "\"Expandable\"=hex(2):41,42,00\n"
               "\"Ends in NUL\"=hex(1):41,42,00\n"
               "\"Inner NUL\"=hex(1):41,00,42\n"
               "\"No NUL\"=hex(1):41,42\n"
               "\"Text\"=\"stored\"\n");
    // Only string-typed data is read: hex(1) is a string in hex form, cut at its first NUL, so
    // 41,00,42 gives "A" and 41,42,00 gives "AB", while dword, hex and hex(2) data give the
    // default, as does a missing name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Number", "dflt"},    {"Bytes", "dflt"},   {"Expandable", "dflt"},
        {"Ends in NUL", "AB"}, {"Inner NUL", "A"},  {"No NUL", "AB"},
        {"Text", "stored"},    {"Missing", "dflt"}, {"TEXT", "stored"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, kSettings, name, "dflt"), expected) << name;
    }
    // The value is bound to its key and root: another key, or the same path under another root,
    // gives the default.
    EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, "Software\\Other", "Text", "dflt"), "dflt");
    EXPECT_EQ(ReadStoredString(kHKeyClassesRoot, kSettings, "Text", "dflt"), "dflt");
}

TEST(WriteStoredString, CreatesTheKeyPathAndReadsBackUnchanged) {
    testkit::ScopedEnvironment env;
    // Values with backslashes, quotes, a byte above 0x7F, a CR LF and the empty string must all
    // read back unchanged.
    const std::vector<std::string> values = {"Arial",      "",        "C:\\Orvane\\",
                                             "say \"hi\"", "Caf\xE9", "two\r\nlines"};
    for (std::size_t i = 0; i < values.size(); ++i) {
        WriteStoredString(kHKeyCurrentUser, kSettings, "V" + std::to_string(i), values[i]);
    }
    WriteStoredString(kHKeyClassesRoot, ".bbb", "", "Bink.Document");
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, kSettings, "V" + std::to_string(i), "dflt"),
                  values[i]);
    }
    EXPECT_EQ(ReadStoredString(kHKeyClassesRoot, ".bbb", ""), "Bink.Document");

    const std::string text = ReadFile(RegistryPath());
    // Each ancestor of the written keys gets its own section header; in a store the program
    // started itself, header lines end in LF.
    for (const char* key :
         {"[HKEY_CURRENT_USER\\Software]", "[HKEY_CURRENT_USER\\Software\\Tamsor]",
          "[HKEY_CURRENT_USER\\Software\\Tamsor\\Orvane Viewer]", "[HKEY_CLASSES_ROOT\\.bbb]"}) {
        EXPECT_NE(text.find(std::string(key) + "\n"), std::string::npos) << key;
    }
    // Overwriting keeps one value of the name.
    WriteStoredString(kHKeyCurrentUser, kSettings, "v0", "Times");
    // The name was written as v0 and is read as V0: the earlier value of that name was replaced,
    // not joined by a second one.
    EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, kSettings, "V0"), "Times");
    RegistryFile file = RegistryFile::Load(RegistryPath());
    EXPECT_EQ(file.Find(kSettingsKey, "V0")->data, "Times");
}

TEST(WriteStoredString, KeepsTheValidValuesOfADamagedStore) {
    testkit::ScopedEnvironment env;
    WriteStore("REGEDIT4\n[" + kSettingsKey + "]\n\"Kept\"=\"yes\"\n\x01\x02 binary junk \xFF\n");
    WriteStoredString(kHKeyCurrentUser, kSettings, "New", "value");
    EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, kSettings, "Kept"), "yes");
    EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, kSettings, "New"), "value");
}

// The store is replaced by a rename: a reader never sees a half-written file, and a failed
// write leaves nothing behind.
TEST(WriteStoredString, ReplacesTheStoreAtomically) {
    // A hard link keeps the first file's bytes reachable: had the store been written in place, the
    // link would show the new text.
    testkit::ScopedEnvironment env;
    WriteStoredString(kHKeyCurrentUser, kSettings, "First", "1");
    const std::string before = ReadFile(RegistryPath());
    const std::string link = RegistryPath() + ".old";
    std::filesystem::create_hard_link(RegistryPath(), link);

    WriteStoredString(kHKeyCurrentUser, kSettings, "Second", "2");
    EXPECT_EQ(ReadFile(link), before);  // the old file was not written in place
    EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, kSettings, "Second"), "2");
    std::filesystem::remove(link);
    auto folder = std::filesystem::path(RegistryPath()).parent_path();
    // With the link gone, the folder must hold the store alone, so no temporary file was left
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);

    // A store that cannot be replaced: nothing reported, nothing left behind.
    std::filesystem::remove(RegistryPath());
    // A folder with an entry in it takes the store's place, so no file can be put there by the
    // rename.
    std::filesystem::create_directories(RegistryPath() + "/occupied");
    // The failure is silent: no exception, the value is not readable, and the folder still holds
    // just the one entry.
    EXPECT_NO_THROW(WriteStoredString(kHKeyCurrentUser, kSettings, "Third", "3"));
    EXPECT_EQ(ReadStoredString(kHKeyCurrentUser, kSettings, "Third", "dflt"), "dflt");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

// A disk that fills up while the store is written (here: the file size limit) leaves the
// earlier store whole, and Save says that it failed.
TEST(RegistryFile, AStoreThatCannotBeWrittenWholeLeavesTheEarlierOne) {
    testkit::ScopedEnvironment env;
    WriteStoredString(kHKeyCurrentUser, kSettings, "First", "1");
    const std::string before = ReadFile(RegistryPath());
    RegistryFile store = RegistryFile::Load(RegistryPath());
    store.Set(kSettingsKey, {"Long", kRegSz, std::string(2000, 'x')});

    // SIGXFSZ is ignored so that passing the size limit fails the write with an error instead of
    // ending the process; the 1000-byte limit is below the new store with its 2000-byte value, and
    // both settings are put back before the checks.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = store.Save(RegistryPath());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    // After the failed Save the earlier store reads back byte for byte.
    EXPECT_EQ(ReadFile(RegistryPath()), before);
}

// Writers at the same time (threads here; instances of the program alike) each replace the
// whole store: a reader never meets a mixture or a half-written file, and no scraps stay.
TEST(RegistryFile, WritersAtTheSameTimeLeaveOneWholeStore) {
    testkit::ScopedEnvironment env;
    // Two stores with the same 2000 names but different letters give two distinct texts, so a
    // reader can tell a whole file of either from a mixture.
    auto storeOf = [](char letter) {
        RegistryFile file;
        for (int i = 0; i < 2000; ++i) {
            file.Set(kSettingsKey, {"V" + std::to_string(i), kRegSz, std::string(20, letter)});
        }
        return file;
    };
    const RegistryFile stores[] = {storeOf('a'), storeOf('b')};
    const std::string texts[] = {stores[0].Serialize(), stores[1].Serialize()};
    // The store exists before the reader starts, so an empty read, as from a missing file, would
    // fail the check.
    ASSERT_TRUE(stores[0].Save(RegistryPath()));
    std::atomic<bool> writing{true};
    std::vector<std::thread> writers;
    for (const RegistryFile& store : stores) {
        // The lambda holds a reference to the array element, which lives until the writers are
        // joined.
        writers.emplace_back([&store] {
            for (int i = 0; i < 40; ++i) EXPECT_TRUE(store.Save(RegistryPath()));
        });
    }
    std::thread reader([&] {
        // Each read must equal one whole text exactly; any other size or content fails at once.
        while (writing) {
            const std::string text = ReadFile(RegistryPath());
            ASSERT_TRUE(text == texts[0] || text == texts[1]) << text.size() << " bytes";
        }
    });
    for (std::thread& writer : writers) writer.join();
    // The flag is cleared only after both writers are done, so the reader checks the file through
    // all 80 saves.
    writing = false;
    reader.join();
    auto folder = std::filesystem::path(RegistryPath()).parent_path();
    // After the 80 saves only the store is left in its folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace orvane
