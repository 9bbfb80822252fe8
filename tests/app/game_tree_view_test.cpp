/*
 * Tests GameTreeView on a flat two-row model holding one short name and one long name. The long
 * name makes the view scroll sideways. NameCutOff flags a row whose text does not show whole, and
 * such a row gets its full name as a tooltip. Once the long row is removed, the single column is
 * at least as wide as the viewport.
 */
#include "app/tree/game_tree_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolTip>

namespace orvane {
namespace {

const QString kLongName = "A folder whose name runs far past the edge of a narrow tree pane";

class GameTreeViewTest : public ::testing::Test {
protected:
    GameTreeViewTest() {
        model.appendRow(new QStandardItem("Intro"));
        model.appendRow(new QStandardItem(kLongName));
        view.setModel(&model);
        // At 120 pixels the long name cannot fit, but "Intro" can.
        view.resize(120, 200);
        view.show();
        // Lets layout settle so the scroll bar range and section sizes are final before the tests
        // read them.
        QApplication::processEvents();
    }
    QModelIndex Row(int row) { return model.index(row, 0); }
    // The tooltip that resting the pointer on the row brings up ("" for none).
    QString TooltipOver(int row) {
        // Clears any tooltip left from an earlier call, so visibility reflects only this event.
        QToolTip::hideText();
        QPoint at = view.visualRect(Row(row)).center();
        // Clamps x to stay 5 pixels inside the viewport, because a long row's centre can lie past
        // its right edge.
        at.setX(std::max(5, std::min(at.x(), view.viewport()->width() - 5)));
        QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    QStandardItemModel model;
    GameTreeView view;
};

TEST_F(GameTreeViewTest, LongNamesScrollSidewaysAndShowWholeInTheirTooltip) {
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(view.NameCutOff(Row(0)));
    EXPECT_TRUE(view.NameCutOff(Row(1)));
    EXPECT_EQ(TooltipOver(0), "");
    EXPECT_EQ(TooltipOver(1), kLongName);

    // Scrolled sideways, the short name's start is out of view: cut off too.
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    EXPECT_TRUE(view.NameCutOff(Row(0)));
    EXPECT_EQ(TooltipOver(0), "Intro");
}

TEST_F(GameTreeViewTest, ShortNamesNeedNoScrollingAndRowsSpanThePane) {
    model.removeRow(1);
    QApplication::processEvents();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    // Rows span the whole pane.
    EXPECT_GE(view.header()->sectionSize(0), view.viewport()->width());
    EXPECT_EQ(TooltipOver(0), "");
}

}  // namespace
}  // namespace orvane
