#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "platform/platform_services.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;

namespace orvane {

// The four styles the font dialog offers.
enum class FontStyle { Regular, Italic, Bold, BoldItalic };

// The choose-font dialog's state and rules, without widgets.
struct FontForm {
    FontChoice font;
    std::uint32_t colour = 0;  // 0x00BBGGRR

    // Weights from semi-bold up count as bold.
    FontStyle style() const;
    // Sets weight and italic; a weight that already shows this style is kept (600 stays 600).
    void SetStyle(FontStyle style);
};

struct NamedColour {
    const char* name;
    std::uint32_t value;  // 0x00BBGGRR
};
// The sixteen colours the dialog offers, in the order shown.
const std::array<NamedColour, 16>& StandardColours();

// The font dialog: face, size, style, underline, strikeout and colour, with a sample. The form
// holds the choice; it is the answer when the dialog was accepted.
class FontDialog : public QDialog {
    Q_OBJECT
public:
    FontDialog(const FontChoice& font, std::uint32_t colour, QWidget* owner = nullptr);
    const FontForm& form() const { return form_; }

private:
    void SetupControls();
    void ShowForm();
    void ShowSample();

    FontForm form_;
    QFontComboBox* face_ = nullptr;
    QComboBox* style_ = nullptr;
    QComboBox* size_ = nullptr;
    QCheckBox* strikeout_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QComboBox* colour_ = nullptr;
    QLabel* sample_ = nullptr;
};

}  // namespace orvane
