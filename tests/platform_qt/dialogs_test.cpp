// The desktop dialogs behind the platform services: the save-file dialog's type list and
// options, and the font dialog's form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

#include "platform/qt/font_dialog.h"
#include "platform/qt/save_file_dialog.h"

namespace orvane {
namespace {

// "*.*" becomes "*", so every file shows. Patterns split at ";" are joined with spaces inside
// parentheses. A description that already ends in parenthesised patterns has them replaced, not
// doubled, and an empty list gives an empty list.
TEST(QtNameFilters, ShowsEachDescriptionWithItsPatternsAndStarDotStarAsEveryFile) {
    struct Case {
        std::vector<FileFilter> filters;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{{"All Files (*.*)", "*.*"}}, {"All Files (*)"}},
        {{{"Bitmaps", "*.bmp"}, {"Sounds (*.wav)", "*.wav;*.isn"}},
         {"Bitmaps (*.bmp)", "Sounds (*.wav *.isn)"}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.filters), c.expected);
}

TEST(RunSaveFileDialog, ProposesTheNameAsksBeforeOverwritingAndReturnsTheChosenPath) {
    SaveFileRequest request;
    request.fileName = "title.bmp";
    request.filters = {{"All Files (*.*)", "*.*"}};
    request.initialFolder = "/tmp";
    request.flags = kOverwritePrompt | kHideReadOnly;
    bool sawDialog = false;
    // RunSaveFileDialog blocks while its dialog is up, so the checks are queued on a zero-delay
    // timer. The timer fires inside the dialog's modal loop and finds the dialog as the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        sawDialog = true;
        EXPECT_EQ(dialog->windowTitle(), "Save As");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // kOverwritePrompt must leave the overwrite confirmation on, which means
        // DontConfirmOverwrite stays unset.
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog->selectedNameFilter(), "All Files (*)");
        dialog->selectFile("/tmp/chosen.bmp");
        // Accepting ends the modal loop, and RunSaveFileDialog then returns with the selected
        // file.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    SaveFileAnswer answer = RunSaveFileDialog(nullptr, request);
    // An ASSERT inside the lambda only returns from the lambda, so sawDialog is what shows that
    // the checks actually ran.
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(answer.confirmed);
    EXPECT_EQ(answer.path, "/tmp/chosen.bmp");
    // The flags come back as they were given, and the single filter is reported as index 1.
    EXPECT_EQ(answer.flags, request.flags);
    EXPECT_EQ(answer.filterIndex, 1);
}

TEST(RunSaveFileDialog, ANameThatCannotBeAFileNameFailsWithACode) {
    SaveFileRequest request;
    // The three bytes hold an embedded NUL, so the name cannot be a file name. No timer is queued,
    // so the call must return without waiting on a dialog, and it reports kInvalidFileNameCode.
    request.fileName = std::string("a\0b", 3);
    SaveFileAnswer answer = RunSaveFileDialog(nullptr, request);
    EXPECT_FALSE(answer.confirmed);
    EXPECT_EQ(answer.errorCode, kInvalidFileNameCode);
}

// Weights 600 and 700 show as bold, and 300 and 400 do not. SetStyle changes the weight only when
// boldness changes, to 700 for bold and 400 for not bold, so 600 and 300 are kept as they are.
TEST(FontForm, StylesFollowWeightAndItalicAndKeepAWeightOfTheSameStyle) {
    struct Case {
        int weight;
        bool italic;
        FontStyle shown;
        FontStyle chosen;
        int weightAfter;
        bool italicAfter;
    };
    const std::vector<Case> cases = {
        {400, false, FontStyle::Regular, FontStyle::Bold, 700, false},
        {700, true, FontStyle::BoldItalic, FontStyle::Italic, 400, true},
        {600, false, FontStyle::Bold, FontStyle::BoldItalic, 600, true},
        {300, true, FontStyle::Italic, FontStyle::Regular, 300, false},
    };
    for (const Case& c : cases) {
        FontForm form;
        form.font.weight = c.weight;
        form.font.italic = c.italic;
        EXPECT_EQ(form.style(), c.shown) << c.weight;
        form.SetStyle(c.chosen);
        EXPECT_EQ(form.font.weight, c.weightAfter) << c.weight;
        EXPECT_EQ(form.font.italic, c.italicAfter) << c.weight;
    }
}

TEST(FontDialog, StartsFromTheFontAndColourAndAnswersWithTheUsersChanges) {
    FontChoice font;
    font.size = 9;
    // Only the size is set here; the font name checked below comes from defaults, not from the
    // test.
    FontDialog dialog(font, 0x00112233, nullptr);
    auto* colour = dialog.findChild<QComboBox*>("Colour");
    ASSERT_NE(colour, nullptr);
    // The colour matches no named entry, yet the form keeps the exact value.
    EXPECT_EQ(colour->currentText(), "Custom");  // not one of the sixteen
    EXPECT_EQ(dialog.form().font.name, "Courier New");
    EXPECT_EQ(dialog.form().colour, 0x00112233u);

    // Ticking every box and choosing a named colour change the form at once, without accepting the
    // dialog, and leave the size as it was.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) box->setChecked(true);
    colour->setCurrentIndex(colour->findText("Red"));
    EXPECT_TRUE(dialog.form().font.underline);
    EXPECT_TRUE(dialog.form().font.strikeout);
    EXPECT_EQ(dialog.form().colour, 0x000000FFu);
    EXPECT_EQ(dialog.form().font.size, 9);
}

}  // namespace
}  // namespace orvane
