#include "app/content_panes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

namespace orvane {
namespace {

using Pane = ContentPanes::Pane;

class ContentPanesTest : public ::testing::Test {
protected:
    ContentPanesTest() : panes(30) {
        panes.resize(200, 100);
        panes.show();
        panes.SetActivePane(Pane::Pic);
    }
    void ShowPicture(int w, int h) {
        QImage image(w, h, QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        panes.SetPicture(image, "scene.bmp");
        panes.ModeChange();
    }
    QLabel* pic() { return panes.picturePane(); }
    void Send(QEvent::Type type, Qt::MouseButton button, QPoint at) {
        Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, pic()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(pic(), &event);
    }

    ContentPanes panes;
};

TEST_F(ContentPanesTest, SmallPictureIsCentredAndCannotBeDragged) {
    ShowPicture(50, 40);
    EXPECT_EQ(pic()->geometry(), QRect(75, 30, 50, 40));
    EXPECT_FALSE(panes.pictureDraggable());
}

TEST_F(ContentPanesTest, LargePicturePansWithoutLeavingAGap) {
    ShowPicture(400, 60);  // wider than the pane only
    ASSERT_TRUE(panes.pictureDraggable());
    EXPECT_EQ(pic()->geometry(), QRect(0, 20, 400, 60));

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

TEST_F(ContentPanesTest, ScaleToFitStretchesWithinThePane) {
    ShowPicture(400, 100);
    panes.SetScaleToFit(true);
    EXPECT_EQ(pic()->geometry(), QRect(0, 25, 200, 50));
    EXPECT_FALSE(panes.pictureDraggable());
}

TEST_F(ContentPanesTest, PlayerWithACaptionLeavesTheTextPaneAboveIt) {
    panes.SetActivePane(Pane::Player);
    panes.SetText("Main menu music");
    panes.ModeChange();
    EXPECT_TRUE(panes.textPane()->isVisible());
    EXPECT_EQ(panes.textPane()->geometry(), QRect(0, 0, 200, 70));
    panes.SetText("");
    panes.ModeChange();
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
