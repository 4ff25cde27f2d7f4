#pragma once

#include <QStyledItemDelegate>

namespace tarnwick {

class JournalListModel;

// Paints the journal list's rows from its model, no widget per row: a day
// heading (11 points, dim, padded 12 at the sides, 10 above and 4 below),
// or an entry: the time in a 56-point column, the kind's symbol, the
// summary (one line collapsed, wrapped expanded) with "Undone" after an
// undone entry, the shown path lines truncated in the middle and "+N more"
// for the lines not shown; drawn at 55 % when undone, on the elevated
// colour while under the pointer. The hover buttons lie over the row's end
// as widgets of the view. Main thread.
class JournalDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    JournalDelegate(const JournalListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where an entry's text column starts.
    static constexpr int kTextLeft = 12 + 56 + 8 + 16 + 8;

private:
    const JournalListModel& model_;
};

} // namespace tarnwick
