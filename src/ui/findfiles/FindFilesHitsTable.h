#pragma once

#include <QTableView>

namespace tarnwick {

class FindFilesResultsModel;

// The table of Find Files' hits: icon and name, folder, size, every row
// `rowHeight` points high, whole rows selected and dragged out.
//
// Contract:
// - Hits appended below the last row on screen change nothing drawn in the
//   rows: while only such rows arrive, laying the table out again sets its
//   scroll range and leaves the rows as painted, and while the scroll bar
//   stays shown nothing else is laid out again. Any other change (rows
//   arriving on screen, a reset, rows removed or moved, a new order, a
//   font or style) lays it out and paints it whole as a table does. The
//   scroll bar paints again only when its handle or its ends change.
// - The name and folder columns share the width the size column leaves;
//   a new width of the rows (a scroll bar appearing beside them) repaints
//   the rows once, in the loop turn that changed it.
// Main thread.
class FindFilesHitsTable : public QTableView {
    Q_OBJECT
public:
    FindFilesHitsTable(FindFilesResultsModel& model, int rowHeight, QWidget* parent = nullptr);

    void doItemsLayout() override;

protected:
    bool event(QEvent* event) override;
    void updateGeometries() override;

private:
    // Whether every row that arrived since the last whole layout lies
    // below the rows on screen.
    bool onlyBelow_ = false;
    // The rows when the table was last laid out.
    int laidOutRows_ = 0;
    // The columns' widths when the table was last laid out.
    QList<int> laidOutWidths_;
};

} // namespace tarnwick
