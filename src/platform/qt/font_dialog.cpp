/*
 * Implements the choose-font dialog. FontForm holds the choice and the style rules, and FontDialog
 * shows that form in Qt controls. The constructor builds the controls and connects each one's
 * change signal so that it updates one field of the form and redraws the sample; only then does it
 * load the starting choice into them. Colours stay in 0x00BBGGRR throughout and become QColor only
 * for swatches and the sample.
 */
#include "platform/qt/font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Weights use the 100..900 scale. From 600 up a weight counts as bold, and it is rewritten to 400
// or 700 only when the chosen style changes boldness.
constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;
constexpr int kFirstBoldWeight = 600;
constexpr double kMinSize = 1;
constexpr double kMaxSize = 1638;  // the largest size a font is offered in, in points

// Listed in the order of FontStyle's values, so a style box index casts straight to FontStyle and
// back.
const char* const kStyleNames[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kOfferedSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Unpacks 0x00BBGGRR with red in the low byte. For example, 0x0000FF (Red in the table) becomes
// QColor(255, 0, 0).
QColor ToQColor(std::uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QIcon Swatch(std::uint32_t bgr) {
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(bgr));
    return QIcon(pixmap);
}

}  // namespace

FontStyle FontForm::style() const {
    bool bold = font.weight >= kFirstBoldWeight;
    if (bold) return font.italic ? FontStyle::BoldItalic : FontStyle::Bold;
    return font.italic ? FontStyle::Italic : FontStyle::Regular;
}

void FontForm::SetStyle(FontStyle chosen) {
    bool bold = chosen == FontStyle::Bold || chosen == FontStyle::BoldItalic;
    // Bold on 600 keeps 600, Regular on 600 sets 400, and Bold on 300 sets 700.
    if (bold != (font.weight >= kFirstBoldWeight)) font.weight = bold ? kBoldWeight : kNormalWeight;
    font.italic = chosen == FontStyle::Italic || chosen == FontStyle::BoldItalic;
}

const std::array<NamedColour, 16>& StandardColours() {
    static const std::array<NamedColour, 16> colours = {{
        {"Black", 0x000000},
        {"Maroon", 0x000080},
        {"Green", 0x008000},
        {"Olive", 0x008080},
        {"Navy", 0x800000},
        {"Purple", 0x800080},
        {"Teal", 0x808000},
        {"Gray", 0x808080},
        {"Silver", 0xC0C0C0},
        {"Red", 0x0000FF},
        {"Lime", 0x00FF00},
        {"Yellow", 0x00FFFF},
        {"Blue", 0xFF0000},
        {"Fuchsia", 0xFF00FF},
        {"Aqua", 0xFFFF00},
        {"White", 0xFFFFFF},
    }};
    return colours;
}

FontDialog::FontDialog(const FontChoice& font, std::uint32_t colour, QWidget* owner)
    : QDialog(owner) {
    form_.font = font;
    // Masks off the top byte so that findData in ShowForm can match the table's 24-bit values.
    form_.colour = colour & 0xFFFFFF;
    setWindowTitle("Font");
    setObjectName("ChooseFont");
    SetupControls();
    ShowForm();
}

void FontDialog::SetupControls() {
    face_ = new QFontComboBox(this);
    style_ = new QComboBox(this);
    for (const char* name : kStyleNames) style_->addItem(name);
    size_ = new QComboBox(this);
    size_->setEditable(true);
    for (int size : kOfferedSizes) size_->addItem(QString::number(size));
    // The validator limits typed sizes to 1..1638 with one decimal. The size handler checks the
    // range again before taking a value.
    size_->setValidator(new QDoubleValidator(kMinSize, kMaxSize, 1, size_));

    auto* effects = new QGroupBox("Effects", this);
    strikeout_ = new QCheckBox("Stri&keout", effects);
    underline_ = new QCheckBox("&Underline", effects);
    colour_ = new QComboBox(effects);
    for (const NamedColour& c : StandardColours())
        colour_->addItem(Swatch(c.value), c.name, c.value);
    auto* effectsLayout = new QFormLayout(effects);
    effectsLayout->addRow(strikeout_);
    effectsLayout->addRow(underline_);
    effectsLayout->addRow("&Color:", colour_);

    face_->setObjectName("Face");
    style_->setObjectName("Style");
    size_->setObjectName("Size");
    strikeout_->setObjectName("Strikeout");
    underline_->setObjectName("Underline");
    colour_->setObjectName("Colour");

    sample_ = new QLabel("AaBbYyZz", this);
    sample_->setObjectName("Sample");
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumSize(200, 60);
    sample_->setFrameShape(QFrame::StyledPanel);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* fields = new QFormLayout;
    fields->addRow("&Font:", face_);
    fields->addRow("Font st&yle:", style_);
    fields->addRow("&Size:", size_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(effects);
    layout->addWidget(sample_);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(face_, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        form_.font.name = f.family().toStdString();
        ShowSample();
    });
    connect(style_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) form_.SetStyle(static_cast<FontStyle>(index));
        ShowSample();
    });
    connect(size_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        bool ok = false;
        double size = text.toDouble(&ok);
        // Text that is not a number or lies out of range while typing, e.g. "" or "2000", keeps
        // the previous size, but the sample is still redrawn.
        if (ok && size >= kMinSize && size <= kMaxSize) form_.font.size = size;
        ShowSample();
    });
    connect(strikeout_, &QCheckBox::toggled, this, [this](bool on) {
        form_.font.strikeout = on;
        ShowSample();
    });
    connect(underline_, &QCheckBox::toggled, this, [this](bool on) {
        form_.font.underline = on;
        ShowSample();
    });
    connect(colour_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) form_.colour = colour_->itemData(index).toUInt();
        ShowSample();
    });
}

// Puts the form into the controls without letting their change signals rewrite it.
void FontDialog::ShowForm() {
    // Setting each control fires its change handler, which writes what the control reports back
    // into form_. The copy restores the exact starting choice afterwards.
    const FontForm start = form_;
    face_->setCurrentFont(QFont(QString::fromStdString(start.font.name)));
    style_->setCurrentIndex(static_cast<int>(start.style()));
    size_->setCurrentText(QString::number(start.font.size));
    strikeout_->setChecked(start.font.strikeout);
    underline_->setChecked(start.font.underline);
    // A colour outside the sixteen, e.g. 0x123456, is added as a "Custom" item at the end and
    // selected.
    int index = colour_->findData(start.colour);
    if (index < 0) {
        colour_->addItem(Swatch(start.colour), "Custom", start.colour);
        index = colour_->count() - 1;
    }
    colour_->setCurrentIndex(index);
    form_ = start;
    ShowSample();
}

void FontDialog::ShowSample() {
    // The sample is rebuilt from form_ alone each time, so it shows what the dialog will answer.
    QFont font(QString::fromStdString(form_.font.name));
    font.setPointSizeF(form_.font.size);
    // The cast relies on QFont::Weight using the same 100..900 scale, where Normal is 400 and Bold
    // is 700.
    font.setWeight(static_cast<QFont::Weight>(form_.font.weight));
    font.setItalic(form_.font.italic);
    font.setUnderline(form_.font.underline);
    font.setStrikeOut(form_.font.strikeout);
    sample_->setFont(font);
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, ToQColor(form_.colour));
    sample_->setPalette(palette);
}

}  // namespace orvane
