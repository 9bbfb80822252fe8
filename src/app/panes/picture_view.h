#pragma once

#include <QImage>
#include <QWidget>

namespace orvane {

// The picture pane ("Pic"): draws its picture stretched to its own size, only the part that
// needs painting, so a large picture zoomed far costs no more than the pane it fills. Pixels of
// an enlarged picture stay sharp squares unless smooth drawing is asked for.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Said in the pane, instead of a picture, when there is none to show ("" for nothing).
    void SetMessage(const QString& message);
    const QString& message() const { return message_; }
    void SetSmooth(bool smooth);
    bool smooth() const { return smooth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QString message_;
    bool smooth_ = true;
};

}  // namespace orvane
