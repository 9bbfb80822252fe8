/*
 * Builds the two information dialogs from named labels in box layouts, and supplies their texts.
 * Helpers add a label, a label whose link opens a local file through the platform services, and an
 * OK button that accepts the dialog. The about dialog puts the window icon beside a column of
 * lines ending in a row that links to the readme. The video-tools dialog is told by its caller
 * whether the player is installed.
 */
#include "app/panes/info_dialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/file_types.h"
#include "platform/paths.h"
#include "platform/platform_services.h"
#include "platform/registry.h"

namespace orvane {

namespace {

constexpr int kImageSize = 48;

// The layout parents the label, and the label is returned so callers can change its font or
// wrapping.
QLabel* AddLabel(QBoxLayout* layout, const QString& name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    layout->addWidget(label);
    return label;
}

// A label that hands its address to the desktop when it is clicked.
QLabel* AddLink(QBoxLayout* layout, const QString& name, const QString& text,
                const std::string& localPath, PlatformServices& services) {
    QLabel* label = AddLabel(layout, name, "");
    // The anchor's href is the file URL of localPath and its visible text is HTML-escaped, so
    // characters such as & or < show as typed.
    label->setText("<a href=\"" +
                   QUrl::fromLocalFile(QString::fromStdString(localPath)).toString() + "\">" +
                   text.toHtmlEscaped() + "</a>");
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A click opens localPath itself, not the href; services is captured by reference, so it must
    // outlive the label.
    QObject::connect(label, &QLabel::linkActivated, label,
                     [&services, localPath] { services.OpenWithDesktop(localPath); });
    return label;
}

QPushButton* AddOkButton(QDialog* dialog, QBoxLayout* layout, const QString& name) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(name);
    // Accepting closes the dialog. The OK button is returned so the caller can focus it, which
    // lets Enter close the dialog at once.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    return ok;
}

}  // namespace

namespace info {

QString VersionText() {
    return QString("Version %1\nQt %2").arg(ORVANE_VERSION, qVersion());
}

QString BinkStatusText(bool installed) {
    return QString("Bink Video is ") + (installed ? "" : "not ") + "installed.";
}

// A non-empty string stored under Bink.Document settles it; only when that string is empty is the
// desktop asked for a video player.
bool VideoToolsInstalled() {
    return !ReadStoredString(kHKeyClassesRoot, "Bink.Document", "").empty() ||
           DesktopHasVideoPlayer();
}

}  // namespace info

AboutDialog::AboutDialog(PlatformServices& services, QWidget* owner) : QDialog(owner) {
    setObjectName("About");
    setWindowTitle(QString("About ") + kProgramTitle);
    // Without an owner the dialog keeps its default icon, and the picture beside the text then
    // shows that icon.
    if (owner != nullptr) setWindowIcon(owner->windowIcon());

    auto* columns = new QHBoxLayout(this);
    auto* image = new QLabel;
    image->setObjectName("Image1");
    image->setPixmap(windowIcon().pixmap(kImageSize, kImageSize));
    image->setAlignment(Qt::AlignTop);
    columns->addWidget(image);
    auto* lines = new QVBoxLayout;
    columns->addLayout(lines);

    QLabel* title = AddLabel(lines, "lblTitle", kProgramTitle);
    QFont big = title->font();
    // Half as large again as the label's own font: 9 points becomes 13.5.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    AddLabel(lines, "lblVersion", info::VersionText());
    // There are no addresses on record for the game, its publisher or the program's maker: those
    // lines are plain text, and the home page is the readme that comes with the program.
    const QString description[] = {
        "File viewer and extractor for the game Orvane",
        "Orvane's web site: no address on record",
        "Orvane is published by Brandovar",
        "Brandovar's web site: no address on record",
        " Info:",
        "Homepage:  ",
    };
    // Five lines go into the column; the sixth, the home-page caption, goes into the row below,
    // beside the readme link.
    for (int i = 0; i < 5; ++i) AddLabel(lines, QString("lblDescription%1").arg(i), description[i]);
    auto* home = new QHBoxLayout;
    lines->addLayout(home);
    AddLabel(home, "lblDescription5", description[5]);
    AddLink(home, "lblDescription6", "readme.txt", ProgramFolder() + "readme.txt", services);
    // The stretch keeps the caption and the link together at the left.
    home->addStretch();
    AddLabel(lines, "lblDescription7",
             "Send comments, suggestions, glowing praises, and large sums of money to:");
    AddLabel(lines, "lblDescription8", "the program's maker (no address on record)");
    AddLabel(lines, "lblDisclaimer", "");
    AddOkButton(this, lines, "cmdOK")->setFocus();
}

BinkDialog::BinkDialog(bool installed, QWidget* owner) : QDialog(owner) {
    setObjectName("Bink");
    setWindowTitle("Bink and Smacker");
    if (owner != nullptr) setWindowIcon(owner->windowIcon());

    auto* lines = new QVBoxLayout(this);
    AddLabel(lines, "lblBink1",
             "Rad Video Tools is required to view the Bink and Smacker cut-sceens and "
             "animations in the game.")
        ->setWordWrap(true);
    AddLabel(lines, "lblBink0", info::BinkStatusText(installed));
    // There is no address on record for the vendor's site: plain text.
    auto* sentence = new QHBoxLayout;
    lines->addLayout(sentence);
    AddLabel(sentence, "lblBink2", "Go to");
    AddLabel(sentence, "lblBink3", "the Rad Video Tools web site");
    AddLabel(sentence, "lblBink4", "to");
    AddLabel(sentence, "lblBink5", "get Rad Video Tools and updates.");
    sentence->addStretch();
    AddLabel(lines, "lblBinkLinux",
             "On Linux, video players built on FFmpeg's decoders (such as mpv or VLC) play both "
             "types: make one the desktop's application for them.")
        ->setWordWrap(true);
    AddOkButton(this, lines, "OKButton")->setFocus();
}

}  // namespace orvane
