#include "app/tree/game_tree_view.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>

namespace orvane {

GameTreeView::GameTreeView(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column takes the width of the names shown; the header measures the rows in view, so
    // a folder of 100,000 names costs no more than a small one.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

bool GameTreeView::NameCutOff(const QModelIndex& index) const {
    QRect cell = visualRect(index);
    if (!cell.isValid()) return false;
    int right = cell.left() + sizeHintForIndex(index).width();
    return cell.left() < 0 || right > viewport()->width();
}

bool GameTreeView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTreeView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    QModelIndex index = indexAt(help->pos());
    if (index.isValid() && NameCutOff(index)) {
        QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(),
                           visualRect(index));
    } else {
        QToolTip::hideText();
    }
    return true;
}

// A narrow column would leave the rows' highlight short of the pane's edge.
void GameTreeView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    header()->setMinimumSectionSize(viewport()->width());
}

}  // namespace orvane
