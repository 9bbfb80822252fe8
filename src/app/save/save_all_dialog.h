#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "app/save/save_all_form.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace orvane {

// The Save All Files dialog: "&All Files" or "Of &Type" with three type boxes, "&Include
// Subfolders", "&Save..." and "Cancel". It is created once and only hidden between uses, so
// its choices last while the program runs; the form holds the logic.
class SaveAllDialog : public QDialog {
    Q_OBJECT
public:
    SaveAllDialog(std::string& savedChoices, QWidget* owner);

    // Shows the dialog modally: the choices after "&Save...", nothing otherwise.
    std::optional<SaveAllChoices> Ask();
    const SaveAllForm& form() const { return form_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SetupControls();
    void ShowForm();

    SaveAllForm form_;
    std::array<QRadioButton*, 2> oFiles_{};
    QGroupBox* frame1_ = nullptr;
    std::array<QCheckBox*, 3> cType_{};
    QCheckBox* cSubfolders_ = nullptr;
};

}  // namespace orvane
