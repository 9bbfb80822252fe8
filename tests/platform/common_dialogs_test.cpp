// The save-file and choose-font dialogs as the program calls them: arguments handed to the
// dialog, what comes back after a confirmation, a cancel or a failure.
#include "platform/common_dialogs.h"

#include <gtest/gtest.h>

#include <climits>

#include "base/game_error.h"
#include "testkit/fake_platform.h"

namespace orvane {
namespace {

using testkit::FakePlatformServices;

TEST(SaveFileDialog, HandsTheStandardArgumentsToTheDialogAndTheChoiceBack) {
    FakePlatformServices services;
    // The fake answers the next save dialog with this path; with no answer queued it acts as a
    // cancel, which the next test relies on.
    services.AnswerSaveWith("/home/ann/saved/Static.xrc");
    SaveFileDialogArgs args;
    args.fileName = "Static.xrc";
    ASSERT_TRUE(SaveFileDialog(services, args));

    ASSERT_EQ(services.saveRequests.size(), 1u);
    const SaveFileRequest& asked = services.saveRequests[0];
    EXPECT_EQ(asked.fileName, "Static.xrc");
    // With no filter given, one "All Files" filter is sent and the first one (index 1) is
    // selected, with overwrite prompting and read-only hidden.
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].description, "All Files (*.*)");
    EXPECT_EQ(asked.filters[0].patterns, "*.*");
    EXPECT_EQ(asked.filterIndex, 1);
    EXPECT_EQ(asked.flags, kOverwritePrompt | kHideReadOnly);
    EXPECT_EQ(asked.initialFolder, "");
    EXPECT_EQ(asked.title, "");

    // The chosen full path replaces fileName, and fileTitle receives only its last part.
    EXPECT_EQ(args.fileName, "/home/ann/saved/Static.xrc");
    EXPECT_EQ(args.fileTitle, "Static.xrc");
}

TEST(SaveFileDialog, ACancelClearsNameTitleAndFlagsAndIsNoError) {
    FakePlatformServices services;
    SaveFileDialogArgs args;
    args.fileName = "a.txt";
    args.fileTitle = "left over";
    // With no answer queued the fake cancels, and a cancel returns false instead of throwing.
    EXPECT_FALSE(SaveFileDialog(services, args));
    EXPECT_EQ(args.fileName, "");
    EXPECT_EQ(args.fileTitle, "");
    EXPECT_EQ(args.flags, 0);
    // AskSavePath reports the same cancel as no value.
    EXPECT_EQ(AskSavePath(services, "b.txt"), std::nullopt);
}

TEST(SaveFileDialog, AFailingDialogRaisesItsCodeAsSaveFileNameError) {
    FakePlatformServices services;
    SaveFileAnswer failed;
    // Any nonzero code marks a failure; the test checks that it comes back unchanged as the error
    // number.
    failed.errorCode = 0x3003;
    services.saveAnswers.push_back(failed);
    SaveFileDialogArgs args;
    args.fileName = "a.txt";
    try {
        SaveFileDialog(services, args);
        FAIL() << "no error raised";
    } catch (const GameError& e) {
        EXPECT_EQ(e.number(), 0x3003);
        EXPECT_EQ(e.description(), "SaveFileName Error");
        EXPECT_EQ(e.source(), "CommonDialog");
    }
    // A failure clears the name, just as a cancel does.
    EXPECT_EQ(args.fileName, "");
}

TEST(SaveFileDialog, AProposedNameLongerThanAPathFailsBeforeTheDialogOpens) {
    FakePlatformServices services;
    SaveFileDialogArgs args;
    // A name of PATH_MAX characters leaves no room for the terminating null, so it is refused with
    // an invalid-argument error before any request reaches the fake.
    args.fileName = std::string(PATH_MAX, 'n');
    try {
        SaveFileDialog(services, args);
        FAIL() << "no error raised";
    } catch (const GameError& e) {
        EXPECT_EQ(e.number(), kInvalidArgument);
    }
    EXPECT_TRUE(services.saveRequests.empty());
    // One character less fits.
    args.fileName = std::string(PATH_MAX - 1, 'n');
    // False here is the fake's cancel, which shows that the dialog was reached this time.
    EXPECT_FALSE(SaveFileDialog(services, args));
    EXPECT_EQ(services.saveRequests.size(), 1u);
}

TEST(ParseFileFilter, SplitsAtBarsAndColonsIntoDescriptionsAndPatterns) {
    struct Case {
        const char* filter;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // Both "|" and ":" separate fields, which pair up as description then patterns; a description
    // left without patterns is dropped, and an empty filter gives no entries.
    const std::vector<Case> cases = {
        {"All Files (*.*)|*.*", {{"All Files (*.*)", "*.*"}}},
        {"All Files (*.*):*.*", {{"All Files (*.*)", "*.*"}}},
        {"Bitmaps|*.bmp|Sounds:*.wav;*.isn", {{"Bitmaps", "*.bmp"}, {"Sounds", "*.wav;*.isn"}}},
        {"Lonely description", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const FileFilter& f : ParseFileFilter(c.filter))
            got.emplace_back(f.description, f.patterns);
        EXPECT_EQ(got, c.expected) << c.filter;
    }
}

TEST(ChooseFontDialog, ConfirmingSetsTheFontAndTheColour) {
    FakePlatformServices services;
    FontAnswer chosen;
    chosen.confirmed = true;
    // Arial at 12 points, weight 700, italic; the other fields keep values the test never checks.
    chosen.font = {"Arial", 12, 700, true, false, false, 0};
    chosen.colour = 0x0000FF;  // red
    services.fontAnswers.push_back(chosen);
    FontChoice font;  // Courier New 9
    std::uint32_t colour = 0x123456;
    ASSERT_TRUE(ChooseFontDialog(services, font, colour));

    ASSERT_EQ(services.fontRequests.size(), 1u);
    EXPECT_EQ(services.fontRequests[0].first.name, "Courier New");
    // The request carries the font and colour the caller held, so the dialog opens on the current
    // choice.
    EXPECT_EQ(services.fontRequests[0].second, 0x123456u);
    EXPECT_EQ(font.name, "Arial");
    EXPECT_EQ(font.size, 12);
    EXPECT_EQ(font.weight, 700);
    EXPECT_TRUE(font.italic);
    EXPECT_FALSE(font.underline);
    EXPECT_EQ(colour, 0x0000FFu);
}

TEST(ChooseFontDialog, SizesComeBackInTenthsOfAPointHalvesToEven) {
    const std::vector<std::pair<double, double>> cases = {
        {12.34, 12.3}, {12.25, 12.2}, {12.75, 12.8}, {9, 9}, {10.96, 11}};
    for (const auto& [answered, kept] : cases) {
        FakePlatformServices services;
        FontAnswer chosen;
        chosen.confirmed = true;
        chosen.font.size = answered;
        services.fontAnswers.push_back(chosen);
        FontChoice font;
        std::uint32_t colour = 0;
        // The return value goes unchecked; only the stored size matters here.
        ChooseFontDialog(services, font, colour);
        EXPECT_DOUBLE_EQ(font.size, kept) << answered;
    }
}

TEST(ChooseFontDialog, ACancelLeavesFontAndColourAndAFailureRaisesChooseFontError) {
    FakePlatformServices services;
    FontChoice font;
    std::uint32_t colour = 7;
    // A cancel leaves the default font name and the caller's colour as they were.
    EXPECT_FALSE(ChooseFontDialog(services, font, colour));
    EXPECT_EQ(font.name, "Courier New");
    EXPECT_EQ(colour, 7u);

    FontAnswer failed;
    failed.errorCode = 2;
    services.fontAnswers.push_back(failed);
    try {
        // A failed dialog still raises, and the colour stays untouched.
        ChooseFontDialog(services, font, colour);
        FAIL() << "no error raised";
    } catch (const GameError& e) {
        EXPECT_EQ(e.number(), 2);
        EXPECT_EQ(e.description(), "ChooseFont Error");
        EXPECT_EQ(e.source(), "CommonDialog");
    }
    EXPECT_EQ(colour, 7u);
}

}  // namespace
}  // namespace orvane
