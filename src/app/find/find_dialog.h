#pragma once

#include <QDialog>

#include "app/find/find_dialog_logic.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvane {

// The "Find" window: not modal, owned by the main window and wearing its icon. It only passes
// its controls' events to the logic and shows the logic's state.
class FindDialog : public QDialog, public FindDialogView {
    Q_OBJECT
public:
    FindDialog(FindDialogLogic& logic, QWidget* owner);

    void ShowAndActivate() override;
    void Hide() override { hide(); }
    void Refresh() override;

    QLineEdit* wordBox() const { return tWord_; }
    QPushButton* findNextButton() const { return bFind_; }
    QPushButton* cancelButton() const { return bCancel_; }

public slots:
    // Escape, like "Cancel".
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetupControls();
    void WireControls();

    FindDialogLogic& logic_;
    QLineEdit* tWord_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* cCaption_ = nullptr;
    QGroupBox* fDirection_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* down_ = nullptr;
    QPushButton* bFind_ = nullptr;
    QPushButton* bCancel_ = nullptr;
};

}  // namespace orvane
