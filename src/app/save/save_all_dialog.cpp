/*
 * Wraps SaveAllForm in widgets: the form holds every value and rule, and ShowForm copies it onto
 * the controls. Clicks go to the form and option clicks redraw. Save, Cancel, Esc and the close
 * button each set the form's tag, which Ask reads after exec returns.
 */
#include "app/save/save_all_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvane {

namespace {
using TypeBox = SaveAllForm::TypeBox;
// Box index to type, in the same order as the captions Pictures, Audio, Text.
constexpr std::array<TypeBox, 3> kTypes = {TypeBox::Pictures, TypeBox::Audio, TypeBox::Text};
}  // namespace

SaveAllDialog::SaveAllDialog(std::string& savedChoices, QWidget* owner)
    : QDialog(owner), form_(savedChoices) {
    setObjectName("SaveAll");
    setWindowTitle("Save All Files");
    if (owner != nullptr) setWindowIcon(owner->windowIcon());
    setModal(true);
    // Controls must exist before ShowForm, and Load must run before it so the saved choices
    // appear.
    SetupControls();
    form_.Load();
    ShowForm();
}

void SaveAllDialog::SetupControls() {
    oFiles_[0] = new QRadioButton("&All Files", this);
    oFiles_[1] = new QRadioButton("Of &Type", this);
    frame1_ = new QGroupBox("Of Type", this);
    const char* const captions[] = {"&Pictures", "A&udio", "T&ext"};
    auto* typeLayout = new QVBoxLayout(frame1_);
    for (std::size_t i = 0; i < cType_.size(); ++i) {
        cType_[i] = new QCheckBox(captions[i], frame1_);
        cType_[i]->setObjectName(QString("cType%1").arg(i));
        typeLayout->addWidget(cType_[i]);
    }
    cSubfolders_ = new QCheckBox("&Include Subfolders", this);
    auto* bSave = new QPushButton("&Save...", this);
    auto* bCancel = new QPushButton("Cancel", this);
    oFiles_[0]->setObjectName("oFiles0");
    oFiles_[1]->setObjectName("oFiles1");
    frame1_->setObjectName("Frame1");
    cSubfolders_->setObjectName("cSubfolders");
    bSave->setObjectName("bSave");
    bCancel->setObjectName("bCancel");
    bSave->setDefault(true);

    auto* options = new QVBoxLayout;
    options->addWidget(oFiles_[0]);
    options->addWidget(oFiles_[1]);
    options->addWidget(frame1_);
    options->addWidget(cSubfolders_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(bSave);
    buttons->addWidget(bCancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(buttons);

    for (int i = 0; i < 2; ++i) {
        // clicked fires only on user clicks, so ShowForm's setChecked does not loop back into the
        // form.
        connect(oFiles_[i], &QRadioButton::clicked, this, [this, i] {
            form_.ClickOption(i == 0);
            ShowForm();
        });
    }
    for (std::size_t i = 0; i < cType_.size(); ++i) {
        // toggled also fires when ShowForm sets a box, which only writes the same value back.
        connect(cType_[i], &QCheckBox::toggled, this,
                [this, i](bool checked) { form_.SetType(kTypes[i], checked); });
    }
    connect(cSubfolders_, &QCheckBox::toggled, this,
            [this](bool checked) { form_.SetSubfolders(checked); });
    // The tag must be "Save" before accept ends exec, since Ask reads it then.
    connect(bSave, &QPushButton::clicked, this, [this] {
        form_.ClickSave();
        accept();
    });
    // Goes through the override below, so Cancel and Esc both set the tag "Cancel".
    connect(bCancel, &QPushButton::clicked, this, &SaveAllDialog::reject);
}

void SaveAllDialog::ShowForm() {
    const SaveAllChoices& choices = form_.choices();
    // The two radio buttons share a parent, so checking one unchecks the other.
    oFiles_[choices.allFiles ? 0 : 1]->setChecked(true);
    frame1_->setEnabled(form_.typesEnabled());
    for (std::size_t i = 0; i < cType_.size(); ++i) {
        cType_[i]->setChecked(form_.type(kTypes[i]));
        cType_[i]->setEnabled(form_.typesEnabled());
    }
    cSubfolders_->setChecked(choices.subfolders);
}

std::optional<SaveAllChoices> SaveAllDialog::Ask() {
    exec();
    // Every way out sets the tag anew, so a tag from an earlier use does not carry over.
    if (form_.tag() != "Save") return std::nullopt;
    return form_.choices();
}

void SaveAllDialog::reject() {
    form_.ClickCancel();
    QDialog::reject();
}

void SaveAllDialog::closeEvent(QCloseEvent* event) {
    // The close button only hides the dialog, as "Cancel" does, and stores the choices.
    form_.CloseButton();
    event->ignore();
    // Calls the base reject directly and skips the override, because CloseButton has already set
    // the tag and stored the choices.
    QDialog::reject();
}

}  // namespace orvane
