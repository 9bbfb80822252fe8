// app/panes: the right-hand panes, the status bar, the splitter, the player and the info dialogs.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>
#include <string_view>

#include "app/view_options.h"

class QPlainTextEdit;

namespace orvane {

class PictureView;
class PlayerPanel;

// The right-hand pane ("Panel"): the text pane, the picture pane and the player panel, of which
// the active one shows the activated entry. It lays them out and lets a large picture be panned.
class ContentPanes : public QWidget {
    Q_OBJECT
public:
    enum class Pane { None, Text, Picture, Player };

    ContentPanes(int playerHeight, QWidget* parent = nullptr);

    Pane activePane() const { return activePane_; }
    void SetActivePane(Pane pane) { activePane_ = pane; }
    void HideActivePane();
    // Shows the active pane after an activation: the text pane only with a sound's caption.
    void ShowActivePane();
    // Lays out the active pane in the available area.
    void Layout();

    // Contents. Texts are the game's 8-bit bytes.
    void SetText(const std::string& bytes);
    bool HasText() const;
    // Selects length bytes from byte start on of the text shown (bytes, as given to SetText),
    // and scrolls them into view.
    void SelectText(std::string_view bytes, std::size_t start, std::size_t length);
    // The text pane's font and colour; the style it starts with.
    void SetTextStyle(const TextStyle& style);
    TextStyle InitialTextStyle() const;
    // The picture pane at the top-left corner with the entry's picture (none when null).
    void SetPicture(const QImage& picture, const std::string& name);
    // The picture pane, filling the area, says why there is no picture to show.
    void SetPictureMessage(const QString& message);
    const QImage& picture() const { return picture_; }
    const std::string& pictureName() const { return pictureName_; }
    void SetScaleToFit(bool on);
    bool scaleToFit() const { return scaleToFit_; }
    bool pictureDraggable() const { return draggable_; }
    // The zoom of a picture shown without scale-to-fit, keeping the picture's point at anchor
    // (in this pane's coordinates) where it is, as far as the pane allows.
    void SetZoom(double zoom, QPoint anchor);
    double zoom() const { return zoom_; }
    // The scale the picture is shown at: the zoom, or the fit's.
    double PictureScale() const;
    // The shown picture's size and scale for the status bar; "" while no picture shows.
    QString PictureScaleText() const;

    QPlainTextEdit* textPane() const { return text_; }
    PictureView* picturePane() const { return pic_; }
    PlayerPanel* playerPanel() const { return mmPanel_; }

signals:
    // A right-button release on the pane, or the context-menu key while it has the focus.
    void pictureMenuRequested(const QPoint& globalPos);
    void pictureDoubleClicked();
    void playerMenuRequested(const QPoint& globalPos);
    // Ctrl and the wheel over the picture: a step in (direction > 0) or out, around the point.
    void zoomRequested(int direction, QPoint anchor);
    // The picture shown, its scale or whether it shows changed.
    void pictureViewChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* PaneWidget(Pane pane) const;
    void LayoutPicture();
    bool PictureMouse(QEvent* event);
    bool ZoomWheel(QWheelEvent* event, QWidget* over);
    QSize ZoomedSize() const;
    bool KeyboardMenu(QEvent* event, QWidget* pane);
    void SetDraggable(bool draggable);

    QPlainTextEdit* text_;
    PictureView* pic_;
    PlayerPanel* mmPanel_;
    QImage picture_;
    std::string pictureName_;
    Pane activePane_ = Pane::None;
    bool scaleToFit_ = false;
    bool draggable_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
    double zoom_ = 1;
    int wheelTurn_ = 0;  // eighths of a degree not yet taken as a step
};

}  // namespace orvane
