/*
 * Builds the picture pane's popup menu and runs its commands against the picture that ContentPanes
 * shows. Auto Size flips the autoSize option in ViewerContext, and that context's optionsChanged
 * signal keeps the check mark in step. The zoom items and their keys step the pane's scale, with
 * scale-to-fit switched off first. Save As encodes the picture as BMP in memory before writing it,
 * and Properties shows its name and pixel size.
 */
#include "app/commands/picture_commands.h"

#include <QAction>
#include <QBuffer>

#include "app/panes/content_panes.h"
#include "app/panes/picture_view.h"
#include "app/panes/picture_zoom.h"
#include "app/viewer_context.h"
#include "base/game_error.h"
#include "extract/entry_files.h"
#include "extract/safe_file_name.h"
#include "platform/common_dialogs.h"

namespace orvane {

PictureCommands::PictureCommands(ViewerContext& context, ContentPanes& panes,
                                 PlatformServices& services)
    : CommandMenu("Picture", "mnuPic", "mnuPic", services), context_(context), panes_(panes) {
    AddCheckItem("&Auto Size", [this] { context_.SetAutoSize(!context_.options().autoSize); });
    // The Index enum counts each separator, so this one holds index 1 and Save As is kSaveAs = 2.
    // Adding or moving an item means renumbering the enum, or Item() marks the wrong entry.
    AddSeparator();
    AddItem("&Save As...", [this] { SaveAs(); });
    // Ctrl+C copies the picture while the picture pane shows; elsewhere it keeps its usual
    // meaning (the text pane's selection).
    AddPaneItem("&Copy", {Qt::CTRL | Qt::Key_C}, [this] { Copy(); });
    AddSeparator();
    AddItem("P&roperties...", [this] { Properties(); });
    AddSeparator();
    // Ctrl+= is Ctrl++ without Shift on most keyboards.
    AddPaneItem("Zoom &In", {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal},
                [this] { ZoomTo(zoom::Step(panes_.PictureScale(), 1), PaneCentre()); });
    AddPaneItem("Zoom &Out", {Qt::CTRL | Qt::Key_Minus},
                [this] { ZoomTo(zoom::Step(panes_.PictureScale(), -1), PaneCentre()); });
    // A scale of 1 is the natural size.
    AddPaneItem("&Natural Size", {Qt::CTRL | Qt::Key_0}, [this] { ZoomTo(1, PaneCentre()); });

    connect(&context_, &ViewerContext::optionsChanged, this, &PictureCommands::ShowMarks);
    // Sets the mark once at the start, since the signal only reports later changes.
    ShowMarks();
}

void PictureCommands::Show(const QPoint& globalPos) {
    Popup(globalPos, kAutoSize);
}

void PictureCommands::ToggleAutoSize() {
    Run([this] { context_.SetAutoSize(!context_.options().autoSize); });
}

QAction* PictureCommands::AddPaneItem(const QString& caption, const QList<QKeySequence>& keys,
                                      std::function<void()> command) {
    QAction* item = AddItem(caption, std::move(command));
    item->setShortcuts(keys);
    item->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the picture pane ties its keys to that widget. With the window context,
    // the keys work from any focused child, but only while the pane is visible.
    panes_.picturePane()->addAction(item);
    return item;
}

void PictureCommands::Zoom(int direction, QPoint anchor) {
    Run([&] { ZoomTo(zoom::Step(panes_.PictureScale(), direction), anchor); });
}

// Zooming shows the picture at a scale of its own: scale-to-fit ends.
void PictureCommands::ZoomTo(double zoom, QPoint anchor) {
    context_.SetAutoSize(false);
    panes_.SetZoom(zoom, anchor);
}

QPoint PictureCommands::PaneCentre() const {
    // Menu and key zooms anchor on the centre of the panes' own rectangle, in their coordinates,
    // as Zoom's anchor is.
    return panes_.rect().center();
}

// The proposed name is the picture's name with its extension replaced by ".bmp".
void PictureCommands::SaveAs() {
    const std::string& name = panes_.pictureName();
    auto dot = name.rfind('.');
    // "wall.xmg" proposes "wall.bmp". A name without a dot, such as "wall", throws instead of
    // asking.
    if (dot == std::string::npos) throw InvalidArgumentError();
    std::optional<std::string> path =
        AskSavePath(services_, SafeFileName(name.substr(0, dot) + ".bmp"));
    // A cancelled dialog writes nothing.
    if (!path) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded into a QByteArray first, so a picture that cannot be encoded throws
    // before any file is created.
    if (!panes_.picture().save(&buffer, "BMP")) throw InvalidArgumentError();
    WriteOutputFile(*path, std::string_view(bytes.constData(), bytes.size()));
}

void PictureCommands::Copy() {
    services_.SetClipboardImage(panes_.picture());
}

// The natural size, in pixels of the screen.
void PictureCommands::Properties() {
    const QImage& picture = panes_.picture();
    // For a 640 by 480 picture named "wall.xmg" the box reads "wall.xmg", then "   width: 640" and
    // "   height: 480" on their own lines.
    std::string text = panes_.pictureName() + "\n   width: " + std::to_string(picture.width()) +
                       "\n   height: " + std::to_string(picture.height());
    services_.ShowMessage({text, "", MessageIcon::None, MessageButtons::Ok});
}

void PictureCommands::ShowMarks() {
    Item(kAutoSize)->setChecked(context_.options().autoSize);
}

}  // namespace orvane
