// The Save All Files dialog: its controls, the rule that enables the type boxes, its result
// and the saved choices string.
#include "app/save/save_all_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/save/save_all_form.h"
#include "app/save_all_answer.h"

namespace orvane {
namespace {

using TypeBox = SaveAllForm::TypeBox;

// SaveAllForm is driven without widgets: Load fills the choices from the saved string,
// ClickOption(false) picks Of Type and enables the type boxes, and ClickOption(true) goes back to
// All Files; no storing button is pressed, so the string stays empty.
TEST(SaveAllForm, StartsAsDesignedAndEnablesTheTypesOnlyForOfType) {
    std::string saved;
    SaveAllForm form(saved);
    form.Load();
    EXPECT_EQ(form.choices(), SaveAllChoices{});  // all files, every type checked, no subfolders
    EXPECT_FALSE(form.typesEnabled());
    form.ClickOption(false);
    EXPECT_TRUE(form.typesEnabled());
    form.ClickOption(true);
    EXPECT_FALSE(form.typesEnabled());
    EXPECT_EQ(saved, "");
}

// Each case loads into a fresh form; the four- and six-character strings and the empty one fall
// back to the defaults, so only a five-character string is read, one character per choice.
TEST(SaveAllForm, LoadsOnlyAFiveCharacterChoicesString) {
    struct Case {
        std::string saved;
        SaveAllChoices choices;
        bool typesEnabled;
    };
    // Tracing "00101": the first 0 means Of Type, so the types are enabled; then Pictures 0, Audio
    // 1, Text 0 and Include Subfolders 1.
    const std::vector<Case> cases = {
        {"00101", {false, false, true, false, true}, true},
        {"11010", {true, true, false, true, false}, false},
        {"70000", {true, false, false, false, false}, false},  // any number but 0 is "All Files"
        {"0101", SaveAllChoices{}, false},
        {"010101", SaveAllChoices{}, false},
        {"", SaveAllChoices{}, false},
    };
    for (const Case& c : cases) {
        std::string saved = c.saved;
        SaveAllForm form(saved);
        form.Load();
        EXPECT_EQ(form.choices(), c.choices) << c.saved;
        EXPECT_EQ(form.typesEnabled(), c.typesEnabled) << c.saved;
    }
}

// The string holds All Files, Pictures, Audio, Text and Include Subfolders in that order as 1 or
// 0. From "11110", choosing Of Type, clearing Audio and setting subfolders stores "01011" on Save;
// clearing Pictures and then using the close button stores "00011".
TEST(SaveAllForm, SaveAndTheCloseButtonStoreTheChoicesCancelDoesNot) {
    std::string saved = "11110";
    SaveAllForm form(saved);
    form.Load();
    form.ClickOption(false);
    form.SetType(TypeBox::Audio, false);
    form.SetSubfolders(true);
    // Cancel runs first, with changes pending, so the unchanged string shows Cancel stores
    // nothing.
    form.ClickCancel();
    EXPECT_EQ(form.tag(), "Cancel");
    EXPECT_EQ(saved, "11110");
    form.ClickSave();
    EXPECT_EQ(form.tag(), "Save");
    EXPECT_EQ(saved, "01011");
    form.SetType(TypeBox::Pictures, false);
    // Reported like Cancel, yet unlike ClickCancel it stores the choices.
    form.CloseButton();
    EXPECT_EQ(form.tag(), "Cancel");
    EXPECT_EQ(saved, "00011");
}

// Answers the dialog once it shows, as the user would.
void WhenShown(std::function<void(SaveAllDialog&)> act) {
    // Without this, the modal loop that Ask enters would return before the timer fires.
    apptest::ClearPendingQuit();
    // The zero-delay timer fires inside the dialog's modal loop, once it is shown, so the active
    // modal widget is then the dialog.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<SaveAllDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

// Controls are looked up by object name; the '&' in each caption marks its access key, and the
// type boxes sit in the Frame1 group box, disabled until Of Type is chosen.
TEST(SaveAllDialog, ShowsItsControlsWithCaptionsAccessKeysAndStates) {
    std::string saved;
    QWidget owner;
    SaveAllDialog dialog(saved, &owner);
    EXPECT_EQ(dialog.windowTitle(), "Save All Files");
    struct Control {
        const char* name;
        const char* caption;
        bool checked;
        bool enabled;
    };
    const std::vector<Control> controls = {
        {"oFiles0", "&All Files", true, true}, {"oFiles1", "Of &Type", false, true},
        {"cType0", "&Pictures", true, false},  {"cType1", "A&udio", true, false},
        {"cType2", "T&ext", true, false},      {"cSubfolders", "&Include Subfolders", false, true},
    };
    for (const Control& c : controls) {
        auto* button = dialog.findChild<QAbstractButton*>(c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_EQ(button->isChecked(), c.checked) << c.name;
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.name;
    }
    auto* frame = dialog.findChild<QGroupBox*>("Frame1");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Of Type");
    EXPECT_FALSE(frame->isEnabled());
    auto* save = dialog.findChild<QPushButton*>("bSave");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "&Save...");
    EXPECT_TRUE(save->isDefault());
    EXPECT_EQ(dialog.findChild<QPushButton*>("bCancel")->text(), "Cancel");

    // click() emits the same signals as a user click, so the frame and each type box become
    // enabled.
    dialog.findChild<QRadioButton*>("oFiles1")->click();
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("cType1")->isEnabled());
}

// Starting from the defaults "11110", choosing Of Type, unchecking Pictures and checking Include
// Subfolders gives {false, false, true, true, true}, stored as "00111".
TEST(SaveAllDialog, AnswersWithTheChoicesAfterSaveAndKeepsThemForTheNextTime) {
    std::string saved;
    QWidget owner;
    SaveAllDialog dialog(saved, &owner);
    WhenShown([](SaveAllDialog& d) {
        d.findChild<QRadioButton*>("oFiles1")->click();
        d.findChild<QCheckBox*>("cType0")->click();
        d.findChild<QCheckBox*>("cSubfolders")->click();
        d.findChild<QPushButton*>("bSave")->click();
    });
    std::optional<SaveAllChoices> choices = dialog.Ask();
    ASSERT_TRUE(choices.has_value());
    EXPECT_EQ(*choices, (SaveAllChoices{false, false, true, true, true}));
    EXPECT_EQ(saved, "00111");

    // Cancel: nothing; the controls keep what was chosen.
    WhenShown([](SaveAllDialog& d) { d.findChild<QPushButton*>("bCancel")->click(); });
    EXPECT_EQ(dialog.Ask(), std::nullopt);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("oFiles1")->isChecked());
}

// Closing from the window frame ends Ask with nullopt and hides the dialog, yet stores the
// choices: the defaults "11110" with Include Subfolders checked become "11111".
TEST(SaveAllDialog, TheCloseButtonHidesItAsCancelAndStoresTheChoices) {
    std::string saved;
    QWidget owner;
    SaveAllDialog dialog(saved, &owner);
    WhenShown([](SaveAllDialog& d) {
        d.findChild<QCheckBox*>("cSubfolders")->click();
        d.close();
    });
    EXPECT_EQ(dialog.Ask(), std::nullopt);
    EXPECT_EQ(dialog.form().tag(), "Cancel");
    EXPECT_EQ(saved, "11111");
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace orvane
