#pragma once

#include <string>

#include "extract/save_all_choices.h"

namespace orvane {

// The Save All Files dialog without widgets: the states of its controls, the rule that enables
// the type boxes, its result and the saved choices string it reads and rebuilds.
class SaveAllForm {
public:
    enum class TypeBox { Pictures, Audio, Text };

    // The saved choices string lives as long as the program (the settings store keeps it).
    explicit SaveAllForm(std::string& savedChoices) : saved_(savedChoices) {}

    // The dialog's first load: the saved choices when the string has exactly five characters,
    // the design states otherwise.
    void Load();

    // Either option button clicked: "&All Files" (true) or "Of &Type" (false).
    void ClickOption(bool allFiles);
    void SetType(TypeBox box, bool checked);
    void SetSubfolders(bool checked) { choices_.subfolders = checked; }

    // "&Save...": the result "Save"; what the user chose is stored.
    void ClickSave();
    // "Cancel" (or Esc): the result "Cancel".
    void ClickCancel() { tag_ = "Cancel"; }
    // The window's close button: refused, the dialog is hidden instead with the result
    // "Cancel"; the choices are stored.
    void CloseButton();

    // "Save" or "Cancel"; "" before the dialog was first closed.
    const std::string& tag() const { return tag_; }
    const SaveAllChoices& choices() const { return choices_; }
    // Whether the frame "Of Type" and its three boxes are enabled.
    bool typesEnabled() const { return typesEnabled_; }
    bool type(TypeBox box) const;

private:
    void StoreChoices() { saved_ = choices_.ToString(); }

    std::string& saved_;
    SaveAllChoices choices_;
    bool typesEnabled_ = false;
    std::string tag_;
};

}  // namespace orvane
