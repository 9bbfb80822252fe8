#include "app/panes/content_panes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "app/panes/picture_view.h"

namespace orvane {
namespace {

using Pane = ContentPanes::Pane;

class ContentPanesTest : public ::testing::Test {
protected:
    ContentPanesTest() : panes(30) {
        panes.resize(200, 100);
        panes.show();
        panes.SetActivePane(Pane::Picture);
    }
    void ShowPicture(int w, int h) {
        QImage image(w, h, QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        panes.SetPicture(image, "scene.bmp");
        panes.ShowActivePane();
    }
    QWidget* pic() { return panes.picturePane(); }
    void Send(QEvent::Type type, Qt::MouseButton button, QPoint at) {
        Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, pic()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(pic(), &event);
    }

    ContentPanes panes;
};

// The pane is 200 x 100. A picture that fits is centred and stays put; one larger than the pane
// starts at its edge on that side and can be panned; scaled to fit it stretches within the pane.
TEST_F(ContentPanesTest, PictureIsPlacedByItsSizeAndDraggableOnlyWhenLarger) {
    struct Case {
        const char* what;
        QSize size;
        bool fit;
        QRect geometry;
        bool draggable;
    };
    for (const Case& c : {
             Case{"small", {50, 40}, false, {75, 30, 50, 40}, false},
             Case{"wider than the pane only", {400, 60}, false, {0, 20, 400, 60}, true},
             Case{"scaled to fit", {400, 100}, true, {0, 25, 200, 50}, false},
         }) {
        SCOPED_TRACE(c.what);
        ShowPicture(c.size.width(), c.size.height());
        panes.SetScaleToFit(c.fit);  // turned on over a picture already shown
        EXPECT_EQ(pic()->geometry(), c.geometry);
        EXPECT_EQ(panes.pictureDraggable(), c.draggable);
    }
}

TEST_F(ContentPanesTest, LargePicturePansWithoutLeavingAGap) {
    ShowPicture(400, 60);  // wider than the pane only: placed at (0, 20)
    ASSERT_TRUE(panes.pictureDraggable());

    Send(QEvent::MouseButtonPress, Qt::LeftButton, {100, 10});
    Send(QEvent::MouseMove, Qt::LeftButton, {50, 40});  // 50 left, 30 down
    EXPECT_EQ(pic()->pos(), QPoint(-50, 20));           // vertically it fits: it stays
    Send(QEvent::MouseMove, Qt::LeftButton, {-400, 40});
    EXPECT_EQ(pic()->x(), 200 - 400);  // no gap on the right
    Send(QEvent::MouseMove, Qt::LeftButton, {900, 40});
    EXPECT_EQ(pic()->x(), 0);  // no gap on the left
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, {900, 40});
}

TEST_F(ContentPanesTest, RightReleaseOpensThePictureMenuOnlyOutsideAPan) {
    ShowPicture(400, 300);
    QSignalSpy menu(&panes, &ContentPanes::pictureMenuRequested);
    Send(QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
    Send(QEvent::MouseButtonRelease, Qt::RightButton, {10, 10});
    EXPECT_EQ(menu.count(), 0);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, {10, 10});
    Send(QEvent::MouseButtonRelease, Qt::RightButton, {10, 10});
    EXPECT_EQ(menu.count(), 1);
}

TEST_F(ContentPanesTest, ZoomKeepsThePicturesPointUnderTheAnchor) {
    ShowPicture(400, 300);  // larger than the 200 x 100 pane: placed at (0, 0), pannable
    const QPoint anchor(100, 50);
    panes.SetZoom(2, anchor);
    EXPECT_EQ(pic()->size(), QSize(800, 600));
    // The picture's point (100, 50) was under the anchor; at 2x it lies 200, 100 into the pane.
    EXPECT_EQ(pic()->pos(), QPoint(100 - 200, 50 - 100));
    panes.SetZoom(0.25, anchor);
    EXPECT_EQ(pic()->geometry(), QRect(50, 12, 100, 75));  // smaller than the pane: centred
    EXPECT_FALSE(panes.pictureDraggable());
}

TEST_F(ContentPanesTest, CtrlAndTheWheelAskForOneZoomStepPerNotchAroundThePointer) {
    ShowPicture(50, 40);
    QSignalSpy zoom(&panes, &ContentPanes::zoomRequested);
    auto wheel = [this](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(10, 20);
        QWheelEvent event(at, pic()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pic(), &event);
    };
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(zoom.count(), 0);
    wheel(60, Qt::ControlModifier);  // half a notch: not yet
    EXPECT_EQ(zoom.count(), 0);
    wheel(60, Qt::ControlModifier);
    wheel(-240, Qt::ControlModifier);
    ASSERT_EQ(zoom.count(), 3);
    EXPECT_EQ(zoom[0][0].toInt(), 1);
    EXPECT_EQ(zoom[0][1].toPoint(), pic()->pos() + QPoint(10, 20));
    EXPECT_EQ(zoom[1][0].toInt(), -1);
    EXPECT_EQ(zoom[2][0].toInt(), -1);
}

// Enlarged pixels are drawn as sharp squares; reductions and modest fits are drawn smoothly.
TEST_F(ContentPanesTest, PictureIsDrawnSharpOrSmoothByItsScale) {
    ShowPicture(20, 10);
    struct Case {
        bool fit;
        double zoom;
        bool smooth;
    };
    // The 200 x 100 pane fits the 20 x 10 picture at 10x.
    for (const Case& c : {Case{false, 0.5, true}, Case{false, 3, false}, Case{true, 1, false}}) {
        panes.SetScaleToFit(c.fit);
        if (!c.fit) panes.SetZoom(c.zoom, {0, 0});
        EXPECT_EQ(panes.picturePane()->smooth(), c.smooth) << c.fit << " " << c.zoom;
    }
    ShowPicture(150, 75);  // fitted at 4/3
    EXPECT_TRUE(panes.picturePane()->smooth());
}

TEST_F(ContentPanesTest, PlayerWithACaptionLeavesTheTextPaneAboveIt) {
    panes.SetActivePane(Pane::Player);
    panes.SetText("Main menu music");
    panes.ShowActivePane();
    EXPECT_TRUE(panes.textPane()->isVisible());
    EXPECT_EQ(panes.textPane()->geometry(), QRect(0, 0, 200, 70));
    panes.SetText("");
    panes.ShowActivePane();
    EXPECT_FALSE(panes.textPane()->isVisible());
}

// The text holds one character per byte, except that a CR LF pair is one line break.
TEST_F(ContentPanesTest, SelectsTextGivenInBytesAcrossLineBreaks) {
    const std::string text = "Line one\r\nLine\rtwo \xE9t\xE9\r\n\r\nend word";
    panes.SetText(text);
    struct Case {
        std::size_t start, length;
        QString selected;
    };
    for (const Case& c : {Case{0, 4, "Line"}, Case{10, 4, "Line"}, Case{19, 3, "\u00E9t\u00E9"},
                          Case{30, 4, "word"}}) {
        panes.SelectText(text, c.start, c.length);
        EXPECT_EQ(panes.textPane()->textCursor().selectedText(), c.selected) << c.start;
    }
}

}  // namespace
}  // namespace orvane
