/*
 * Builds the non-modal find window and ties it to FindDialogLogic in both directions: each
 * control's change goes straight to the logic, and Refresh copies the logic's word, options and
 * enabled flags back into the controls. The connections are made before the first Refresh, so the
 * values Refresh sets travel back through the signals to the logic unchanged. Escape and closing
 * the window go through the logic's CancelPressed rather than through QDialog's own handling.
 */
#include "app/find/find_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/text_codec.h"

namespace orvane {

FindDialog::FindDialog(FindDialogLogic& logic, QWidget* owner) : QDialog(owner), logic_(logic) {
    setObjectName("Find");
    setWindowTitle("Find");
    setModal(false);
    if (owner != nullptr) setWindowIcon(owner->windowIcon());
    SetupControls();
    WireControls();
    Refresh();
}

void FindDialog::SetupControls() {
    auto* lFind = new QLabel("Fi&nd what:", this);
    lFind->setObjectName("lFind");
    tWord_ = new QLineEdit(this);
    tWord_->setObjectName("tWord");
    // The label's mnemonic, Alt+N, puts the focus in the word box.
    lFind->setBuddy(tWord_);

    // Whole-word matching is offered but never available.
    wholeWord_ = new QCheckBox("Match &whole word only", this);
    wholeWord_->setObjectName("cMatch0");
    wholeWord_->setEnabled(false);
    matchCase_ = new QCheckBox("Match &case", this);
    matchCase_->setObjectName("cMatch1");
    cCaption_ = new QCheckBox("&Search captions", this);
    cCaption_->setObjectName("cCaption");

    fDirection_ = new QGroupBox("Direction", this);
    fDirection_->setObjectName("fDirection");
    up_ = new QRadioButton("&Up", fDirection_);
    up_->setObjectName("oDir0");
    down_ = new QRadioButton("&Down", fDirection_);
    down_->setObjectName("oDir1");
    auto* directions = new QHBoxLayout(fDirection_);
    directions->addWidget(up_);
    directions->addWidget(down_);

    bFind_ = new QPushButton("&Find Next", this);
    bFind_->setObjectName("bFind");
    // As the default button, Enter in the word box presses "Find Next".
    bFind_->setDefault(true);
    bCancel_ = new QPushButton("Cancel", this);
    bCancel_->setObjectName("bCancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(lFind, 0, 0);
    grid->addWidget(tWord_, 0, 1, 1, 2);
    grid->addWidget(wholeWord_, 1, 0, 1, 2);
    grid->addWidget(matchCase_, 2, 0, 1, 2);
    grid->addWidget(cCaption_, 3, 0, 1, 2);
    // The direction box sits beside the three check boxes, over rows 1 to 3 of column 2; the
    // buttons take column 3 across all four rows.
    grid->addWidget(fDirection_, 1, 2, 3, 1, Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(bFind_);
    buttons->addWidget(bCancel_);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 4, 1);
    // The dialog's size is fixed at what its layout asks for, so it cannot be resized.
    setFixedSize(sizeHint());
}

void FindDialog::WireControls() {
    connect(tWord_, &QLineEdit::textChanged, this,
            [this](const QString& text) { logic_.SetWord(EncodeText(text)); });
    connect(matchCase_, &QCheckBox::toggled, this, [this](bool on) { logic_.SetMatchCase(on); });
    connect(cCaption_, &QCheckBox::toggled, this, [this](bool on) { logic_.SetSearchTags(on); });
    // Only "Up" is connected: the two radio buttons share a parent and so exclude each other, and
    // checking "Down" unchecks "Up", whose toggled(false) sets Down.
    connect(up_, &QRadioButton::toggled, this,
            [this](bool on) { logic_.SetDirection(on ? FindDirection::Up : FindDirection::Down); });
    connect(bFind_, &QPushButton::clicked, this, [this] { logic_.FindNextPressed(); });
    connect(bCancel_, &QPushButton::clicked, this, [this] { logic_.CancelPressed(); });
}

void FindDialog::ShowAndActivate() {
    show();
    raise();
    activateWindow();
    tWord_->setFocus();
    tWord_->selectAll();
}

void FindDialog::Refresh() {
    const FindOptions& options = logic_.options();
    // The text is compared as encoded bytes and set only when they differ. setText emits
    // textChanged, which calls SetWord and so this Refresh again; with equal text that second pass
    // leaves the box alone, so the loop ends and the cursor is not reset while typing.
    if (EncodeText(tWord_->text()) != options.word) tWord_->setText(DecodeText(options.word));
    matchCase_->setChecked(options.matchCase);
    cCaption_->setChecked(options.searchTags);
    up_->setChecked(options.direction == FindDirection::Up);
    down_->setChecked(options.direction == FindDirection::Down);

    const bool enabled = logic_.controlsEnabled();
    // Disabling the word box during a search gave the focus to "Cancel": it goes back to the
    // word box, so that Enter searches again rather than hiding the dialog.
    const bool regained = enabled && !tWord_->isEnabled();
    for (QWidget* control :
         {static_cast<QWidget*>(tWord_), static_cast<QWidget*>(matchCase_),
          static_cast<QWidget*>(cCaption_), static_cast<QWidget*>(fDirection_)}) {
        control->setEnabled(enabled);
    }
    bFind_->setEnabled(logic_.findNextEnabled());
    if (regained && isActiveWindow()) tWord_->setFocus();
}

void FindDialog::reject() {
    // QDialog::reject is not called: the logic decides between stopping a search and hiding the
    // window.
    logic_.CancelPressed();
}

// Closing the window stops a running search as well as hiding it.
void FindDialog::closeEvent(QCloseEvent* event) {
    // searching() is the logic's own flag, set for the length of its Search.
    if (logic_.searching()) logic_.CancelPressed();
    event->accept();
}

}  // namespace orvane
