// The one box a Save All Files run ends with when something went wrong.
#include "app/save/save_all_report.h"

#include <gtest/gtest.h>

#include "extract/save_all.h"

namespace orvane {
namespace {

// One failed entry written to "/out/x" with a single notice; only the notice's first text appears
// in the report texts below.
SaveAllFailure Failure(const std::string& entry, const std::string& text) {
    return {entry, "/out/x", {Notice{text, "Error: SaveFile"}}};
}

// With no failures there is no box, however many files were written.
TEST(SaveAllReport, SaysNothingWhenEverythingWasSaved) {
    SaveAllSummary summary;
    summary.written = 12;
    EXPECT_FALSE(SaveAllReport(summary).has_value());
}

// With targetRefused set, the box is Critical and names the folder with the write failure's
// notice; the decode failure listed before it is not mentioned.
TEST(SaveAllReport, AFolderThatRefusedFilesIsSaidWithHowManyWereWritten) {
    SaveAllSummary summary;
    summary.folder = "/media/stick/";
    summary.written = 3;
    summary.targetRefused = true;
    summary.failures = {Failure("A\\A.xarc|bad.xmg", "the image cannot be decoded (1001)"),
                        Failure("A\\A.xarc|c.txt",
                                "Cannot write /media/stick/c.txt: No space "
                                "left on device (75)")};
    const auto box = SaveAllReport(summary);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->title, "Save All Files");
    EXPECT_EQ(box->icon, MessageIcon::Critical);
    EXPECT_EQ(box->text,
              "The folder /media/stick/ takes no more files: Cannot write /media/stick/c.txt: No "
              "space left on device (75)\r\n\r\n3 files were written before it.");
}

// Seven failures are counted, the first five listed as "entry: text", and the remaining two summed
// up; one written file gives the singular "file", and without targetRefused the icon is
// Exclamation.
TEST(SaveAllReport, FailedEntriesAreCountedAndTheFirstFiveNamed) {
    SaveAllSummary summary;
    summary.written = 1;
    for (int i = 1; i <= 7; ++i) {
        summary.failures.push_back(
            Failure("A\\A.xarc|s" + std::to_string(i) + ".isn", "short header (1001)"));
    }
    const auto box = SaveAllReport(summary);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    EXPECT_EQ(box->text,
              "7 entries could not be saved as they are; 1 file was written.\r\n"
              "\r\nA\\A.xarc|s1.isn: short header (1001)"
              "\r\nA\\A.xarc|s2.isn: short header (1001)"
              "\r\nA\\A.xarc|s3.isn: short header (1001)"
              "\r\nA\\A.xarc|s4.isn: short header (1001)"
              "\r\nA\\A.xarc|s5.isn: short header (1001)"
              "\r\n... and 2 more");
}

}  // namespace
}  // namespace orvane
