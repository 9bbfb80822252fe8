#pragma once

#include <QTreeView>

namespace orvane {

// The tree pane's view. Its one column is as wide as the widest name shown (and at least as
// wide as the pane), so the pane scrolls sideways for long names instead of cutting them; a
// name cut off at the pane's edge shows whole in its tooltip.
class GameTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit GameTreeView(QWidget* parent = nullptr);

    // Whether the name at the index runs past either edge of the pane.
    bool NameCutOff(const QModelIndex& index) const;

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace orvane
