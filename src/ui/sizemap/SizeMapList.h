#pragma once

#include "core/files/SizeNode.h"

#include <QListView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class SizeMapListDelegate;
class SizeMapListModel;

// The list beside the size map, in step with the map through the model
// alone: a row under the pointer is the hovered item (its tile lights up),
// a press on a folder row zooms, on a file row selects, and a double-click
// on a file row shows it in its pane.
//
// Contract:
// - Entering a row sets the model's hovered id to the row's path. Leaving
//   a row clears the hover only while it is still that row's: the map may
//   have set its own tile's id first.
// - The double-click acts on the row of its first press: the zoom of a
//   folder row has changed the rows under the pointer by then.
// - No selection, keys, drags or menu of its own. Main thread.
class SizeMapList : public QListView {
    Q_OBJECT
public:
    using NodeAction = std::function<void(const std::shared_ptr<SizeNode>&)>;

    SizeMapList(SizeMapListModel& rows, bool inTab, NodeAction click, NodeAction doubleClick,
                QWidget* parent = nullptr);

    SizeMapListModel& rows() const { return rows_; }
    SizeMapListDelegate& delegate() const { return *delegate_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void hoverRow(int row);

    SizeMapListModel& rows_;
    SizeMapListDelegate* delegate_;
    NodeAction click_;
    NodeAction doubleClick_;
    // The path the list put in the model's hover.
    std::optional<QString> hovered_;
    std::shared_ptr<SizeNode> pressed_;
};

} // namespace tarnwick
