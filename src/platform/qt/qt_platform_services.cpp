/*
 * Implements PlatformServices with Qt for the real program. Boxes and dialogs are parented to
 * owner_ and show the normal pointer while open whenever SetBusyPointer has switched on the wait
 * pointer. The save dialog starts, when asked for no folder, in the folder of the last confirmed
 * save. Clipboard and event calls pass straight to the application.
 */
#include "platform/qt/qt_platform_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QSpacerItem>
#include <QUrl>

#include "base/text_codec.h"
#include "platform/file_types.h"
#include "platform/qt/font_dialog.h"
#include "platform/qt/save_file_dialog.h"

namespace orvane {

namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// Any button code not listed answers Ok, so Ok is the answer unless Cancel, Yes, No or Retry was
// pressed.
MessageResult FromQt(int button) {
    switch (button) {
        case QMessageBox::Cancel:
            return MessageResult::Cancel;
        case QMessageBox::Yes:
            return MessageResult::Yes;
        case QMessageBox::No:
            return MessageResult::No;
        case QMessageBox::Retry:
            return MessageResult::Retry;
        default:
            return MessageResult::Ok;
    }
}

// A busy pointer would hide that a box or dialog waits for the user: the normal pointer shows
// while it is open.
class NormalPointer {
public:
    // Qt stacks override cursors: the arrow is pushed above the wait pointer, and popping it in
    // the destructor brings the wait pointer back when the box closes.
    explicit NormalPointer(bool busy) : busy_(busy) {
        if (busy_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalPointer() {
        if (busy_) QGuiApplication::restoreOverrideCursor();
    }
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;

private:
    bool busy_;
};

// The window manager draws a box's title in its frame, beside its buttons, and cuts what does
// not fit; a box is laid out for its text alone. The room the title takes, in the title's
// font (usually the bold of the application's), with the frame's buttons beside it.
constexpr int kTitleButtonsWidth = 120;

void WidenForTitle(QMessageBox& box, const QString& title) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // For example, a bold title 200 pixels wide asks for a spacer 320 pixels wide.
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleButtonsWidth;
    // The spacer goes in a new row spanning every column and has no height, so it can only widen
    // the box. If the layout is not a grid, nothing is added.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

}  // namespace

MessageResult QtPlatformServices::ShowMessage(const MessageRequest& request) {
    QString title = request.title.empty() ? QString(kProgramTitle) : DecodeText(request.title);
    QMessageBox box(ToQt(request.icon), title, DecodeText(request.text), ToQt(request.buttons),
                    owner_);
    WidenForTitle(box, title);
    NormalPointer pointer(busyPointer_);
    return FromQt(box.exec());
}

void QtPlatformServices::Beep() {
    QApplication::beep();
}

SaveFileAnswer QtPlatformServices::AskSaveFile(const SaveFileRequest& request) {
    SaveFileRequest started = request;
    // A cancelled dialog leaves the remembered folder as it was; only a confirmed path replaces
    // it.
    if (started.initialFolder.empty()) started.initialFolder = lastSaveFolder_;
    NormalPointer pointer(busyPointer_);
    SaveFileAnswer answer = RunSaveFileDialog(owner_, started);
    if (answer.confirmed) {
        lastSaveFolder_ = QFileInfo(QString::fromStdString(answer.path)).path().toStdString();
    }
    return answer;
}

FontAnswer QtPlatformServices::ChooseFont(const FontChoice& font, std::uint32_t colour) {
    NormalPointer pointer(busyPointer_);
    FontDialog dialog(font, colour, owner_);
    FontAnswer answer;
    // The form's values are returned even after a cancel, with confirmed telling whether to use
    // them. errorCode is left at 0.
    answer.confirmed = dialog.exec() == QDialog::Accepted;
    answer.font = dialog.form().font;
    answer.colour = dialog.form().colour;
    return answer;
}

// A relative path would make a "file:" address without a host part, which the desktop may take
// for a web address.
bool QtPlatformServices::OpenWithDesktop(const std::string& localPath) {
    // absoluteFilePath resolves against the current folder, e.g. "temp/a.bbb" run from /home/u
    // becomes /home/u/temp/a.bbb.
    QString absolute = QFileInfo(QString::fromStdString(localPath)).absoluteFilePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

bool QtPlatformServices::HasDesktopApplication(const std::string& mimeType) {
    return DesktopHasApplicationFor(mimeType);
}

void QtPlatformServices::SetClipboardText(const std::string& text) {
    // Clearing first leaves no format from earlier contents beside the new text; the image setter
    // below does the same.
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(DecodeText(text));
}

void QtPlatformServices::SetClipboardImage(const QImage& image) {
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setImage(image);
}

void QtPlatformServices::ProcessPendingEvents() {
    QApplication::processEvents();
}

void QtPlatformServices::LetWindowsRepaint() {
    // Keys and clicks stay queued until the operation ends, while paint and timer events still
    // run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPlatformServices::SetBusyPointer(bool busy) {
    // Only real changes push or pop the override, so every pop matches a push. NormalPointer reads
    // busyPointer_ to know whether the wait pointer is on.
    if (busy == busyPointer_) return;
    busyPointer_ = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace orvane
