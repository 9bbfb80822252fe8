#pragma once

#include <QColor>
#include <QWidget>

namespace orvane {

// The two lines of an etched edge on a window colour: a shadow darker than the window and a
// highlight lighter than it, far enough from it to show on light and dark palettes alike.
struct Etch {
    QColor shadow, highlight;
};
Etch EtchFor(const QColor& window);

// The player panel ("mmPanel"): holds the player, drawn with an etched line along its top edge;
// the player takes the panel's width from its own left edge on.
class PlayerPanel : public QWidget {
    Q_OBJECT
public:
    explicit PlayerPanel(QWidget* parent = nullptr);
    void SetPlayer(QWidget* player);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* player_ = nullptr;
};

}  // namespace orvane
