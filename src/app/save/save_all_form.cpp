/*
 * Keeps the dialog's state apart from its widgets and writes the choices back into the shared
 * saved string on Save and on the close button; Cancel leaves the string unchanged.
 */
#include "app/save/save_all_form.h"

namespace orvane {

void SaveAllForm::Load() {
    // A string that does not parse keeps the initial choices, with the type boxes disabled.
    if (auto saved = SaveAllChoices::FromString(saved_)) {
        choices_ = *saved;
        // Setting an option button counts as clicking it.
        ClickOption(choices_.allFiles);
    }
}

void SaveAllForm::ClickOption(bool allFiles) {
    choices_.allFiles = allFiles;
    typesEnabled_ = !allFiles;
}

void SaveAllForm::SetType(TypeBox box, bool checked) {
    switch (box) {
        case TypeBox::Pictures:
            choices_.pictures = checked;
            break;
        case TypeBox::Audio:
            choices_.audio = checked;
            break;
        case TypeBox::Text:
            choices_.text = checked;
            break;
    }
}

bool SaveAllForm::type(TypeBox box) const {
    switch (box) {
        case TypeBox::Pictures:
            return choices_.pictures;
        case TypeBox::Audio:
            return choices_.audio;
        case TypeBox::Text:
            // Text falls through to the shared return below.
            break;
    }
    return choices_.text;
}

void SaveAllForm::ClickSave() {
    tag_ = "Save";
    StoreChoices();
}

void SaveAllForm::CloseButton() {
    StoreChoices();
    tag_ = "Cancel";
}

}  // namespace orvane
