#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <functional>

namespace tarnwick {

class BatchRenameSheetModel;

// The batch rename's preview rows as a list model: one row per planned
// item, the old text as its display text, the new name and whether it
// changes under their own roles. Follows the sheet's model as it changes.
// Main thread.
class RenamePreviewList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { newNameRole = Qt::UserRole + 1, changedRole };

    explicit RenamePreviewList(const BatchRenameSheetModel& sheet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const BatchRenameSheetModel& sheet_;
};

// Draws one preview row, 28 tall: the old text dim, an arrow in `arrowInk`
// when the name changes (else dim at 40 %), the new name in the text colour
// and medium when it changes; both texts at `textSize`, cut in the middle,
// each taking half the free width. Odd rows lie on the row hover colour at
// 50 %. The sheet draws at 12 with the accent, the tool page at 11 with the
// signal orange.
class RenamePreviewDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 28;
    static constexpr double kTextSize = 12;

    RenamePreviewDelegate(double textSize, std::function<QColor()> arrowInk, QObject* parent = nullptr);
    double textSize() const { return textSize_; }
    QColor arrowInk() const { return arrowInk_(); }

    // The fill under row `row`: clear for even rows.
    static QColor stripeFor(int row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    double textSize_;
    std::function<QColor()> arrowInk_;
};

} // namespace tarnwick
